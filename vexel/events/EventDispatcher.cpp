#include "vexel/events/EventDispatcher.h"

#include <algorithm>

namespace vexel {

uint64_t EventDispatcher::Table::add(const std::string& type, EventListener fn, const void* owner) {
    uint64_t id = nextId++;
    byType[type].push_back(std::make_shared<Listener>(Listener{id, std::move(fn), owner}));
    ++count;
    return id;
}

template <class Pred>
void EventDispatcher::Table::removeIf(Pred pred) {
    for (auto it = byType.begin(); it != byType.end();) {
        auto& list = it->second;
        auto end = std::remove_if(list.begin(), list.end(), [&](const std::shared_ptr<Listener>& l) {
            if (!pred(it->first, *l)) return false;
            l->removed = true;  // a dispatch in progress holds a copy of the list
            --count;
            return true;
        });
        list.erase(end, list.end());
        it = list.empty() ? byType.erase(it) : std::next(it);
    }
}

void EventDispatcher::Table::remove(const std::string& type, uint64_t id) {
    removeIf([&](const std::string& t, const Listener& l) { return l.id == id && t == type; });
}

EventDispatcher::EventDispatcher() : table_(std::make_shared<Table>()) {}

EventDispatcher::~EventDispatcher() {
    removeEventListeners();
}

Subscription EventDispatcher::addEventListener(const std::string& type, EventListener listener) {
    uint64_t id = table_->add(type, std::move(listener), nullptr);
    return Subscription([weak = std::weak_ptr<Table>(table_), type, id] {
        if (auto table = weak.lock()) table->remove(type, id);
    });
}

void EventDispatcher::addEventListener(const std::string& type, EventListener listener, const void* owner) {
    table_->add(type, std::move(listener), owner);
}

void EventDispatcher::removeListenersOwnedBy(const void* owner) {
    if (!owner) return;
    table_->removeIf([owner](const std::string&, const Listener& l) { return l.owner == owner; });
}

void EventDispatcher::removeEventListeners(const std::string& type) {
    table_->removeIf([&type](const std::string& t, const Listener&) { return t == type; });
}

void EventDispatcher::removeEventListeners() {
    table_->removeIf([](const std::string&, const Listener&) { return true; });
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
    return table_->count != 0 && table_->byType.count(type) != 0;
}

bool EventDispatcher::hasEventListeners() const {
    return table_->count != 0;
}

void EventDispatcher::dispatchEvent(Event& event) {
    event.target_ = this;
    event.propagationStopped_ = false;
    event.immediateStopped_ = false;
    if (!event.bubbles()) {
        if (hasEventListener(event.type())) {
            auto pin = pinForDispatch();
            deliver(event);
        }
        return;
    }
    // The chain is fixed before any listener runs: a listener that moves a node does not
    // change where this event goes.
    std::vector<EventDispatcher*> chain;
    std::vector<std::shared_ptr<void>> pins;
    for (EventDispatcher* d = this; d; d = d->bubbleParent()) {
        chain.push_back(d);
        pins.push_back(d->pinForDispatch());
    }
    for (EventDispatcher* d : chain) {
        if (d->hasEventListener(event.type())) d->deliver(event);
        if (event.propagationStopped()) break;
    }
}

void EventDispatcher::dispatchEventWith(const std::string& type, bool bubbles, Payload data) {
    Event event(type, bubbles, std::move(data));
    dispatchEvent(event);
}

void EventDispatcher::deliver(Event& event) {
    auto it = table_->byType.find(event.type());
    if (it == table_->byType.end()) return;
    auto snapshot = it->second;  // listeners added now wait for the next event
    event.currentTarget_ = this;
    for (const auto& listener : snapshot) {
        if (listener->removed) continue;
        listener->fn(event);
        if (event.immediatePropagationStopped()) break;
    }
}

}  // namespace vexel
