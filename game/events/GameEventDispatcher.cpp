#include "game/events/GameEventDispatcher.h"

#include <algorithm>

namespace nestora {

GameEventDispatcher::GameEventDispatcher() : registry_(std::make_shared<Registry>()) {}
GameEventDispatcher::~GameEventDispatcher() = default;

vexel::Subscription GameEventDispatcher::addEventListener(const std::string& type,
                                                          const GameEventListener& listener) {
    if (!listener.valid()) return {};
    auto& list = registry_->byType[type];
    if (std::find(list.begin(), list.end(), listener) == list.end()) list.push_back(listener);
    // The token holds the registry weakly: a dispatcher that is gone has nothing left to remove.
    std::weak_ptr<Registry> weak = registry_;
    return vexel::Subscription([weak, type, listener] {
        if (auto registry = weak.lock()) {
            auto it = registry->byType.find(type);
            if (it == registry->byType.end()) return;
            std::erase(it->second, listener);
            if (it->second.empty()) registry->byType.erase(it);
        }
    });
}

vexel::Subscription GameEventDispatcher::addEventListener(const std::string& type, GameEventListenerFn fn) {
    return addEventListener(type, GameEventListener(std::move(fn)));
}

void GameEventDispatcher::removeEventListener(const std::string& type, const GameEventListener& listener) {
    auto it = registry_->byType.find(type);
    if (it == registry_->byType.end()) return;
    std::erase(it->second, listener);
    if (it->second.empty()) registry_->byType.erase(it);
}

void GameEventDispatcher::removeEventListeners(const std::string& type) {
    registry_->byType.erase(type);
}

bool GameEventDispatcher::hasEventListener(const std::string& type) const {
    auto it = registry_->byType.find(type);
    return it != registry_->byType.end() && !it->second.empty();
}

void GameEventDispatcher::dispatchEventWith(const std::string& type, bool bubbles, vexel::Payload data) {
    GameEvent event(type, bubbles, std::move(data));
    dispatchThrough(event);
}

bool GameEventDispatcher::deliver(GameEvent& event) {
    event.target = this;
    auto it = registry_->byType.find(event.type);
    if (it == registry_->byType.end() || it->second.empty()) return false;
    // A copy: registrations made or dropped by the listeners apply from the next dispatch.
    const std::vector<GameEventListener> snapshot = it->second;
    for (const auto& listener : snapshot) (*listener.fn_)(event);
    return true;
}

}  // namespace nestora
