#include "game/events/GameEventDispatcher.h"

namespace nestora {

GameEventDispatcher::GameEventDispatcher() : registry_(std::make_shared<Registry>()) {}
GameEventDispatcher::~GameEventDispatcher() {
    // A delivery still running on this bus calls none of its listeners after it is gone.
    registry_->cancel([](const std::string&, const Registry::Record&) { return true; });
}

vexel::Subscription GameEventDispatcher::addEventListener(const std::string& type,
                                                          const GameEventListener& listener) {
    if (!listener.valid()) return {};
    const uint64_t id = registry_->add(type, listener.fn_);
    // The token holds the registry weakly: a dispatcher that is gone has nothing left to remove.
    std::weak_ptr<Registry> weak = registry_;
    return vexel::Subscription([weak, type, id] {
        if (auto registry = weak.lock()) registry->cancelId(type, id);
    });
}

vexel::Subscription GameEventDispatcher::addEventListener(const std::string& type, GameEventListenerFn fn) {
    return addEventListener(type, GameEventListener(std::move(fn)));
}

void GameEventDispatcher::removeEventListener(const std::string& type, const GameEventListener& listener) {
    registry_->retire(
        [&](const std::string& t, const Registry::Record& r) { return t == type && r.fn == listener.fn_; });
}

void GameEventDispatcher::removeEventListeners(const std::string& type) {
    registry_->retire([&](const std::string& t, const Registry::Record&) { return t == type; });
}

bool GameEventDispatcher::hasEventListener(const std::string& type) const {
    return registry_->has(type);
}

void GameEventDispatcher::dispatchEventWith(const std::string& type, bool bubbles, vexel::Payload data) {
    GameEvent event(type, bubbles, std::move(data));
    dispatchThrough(event);
}

bool GameEventDispatcher::deliver(GameEvent& event) {
    event.target = this;
    const auto registry = registry_;  // a listener may reset the bus meanwhile
    return registry->deliver(event.type, [&event](const GameEventListenerFn& fn) {
        fn(event);
        return true;
    });
}

}  // namespace nestora
