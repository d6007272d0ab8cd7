/*
 * Registers listeners in a shared table and walks events through the dispatchers that should hear
 * them. A listener is tied either to a token or to an owner pointer, and removal by either goes
 * through the same table. dispatchEvent fixes the route and pins it, then deliver runs the
 * listeners of one dispatcher at a time.
 */
#include "vexel/events/EventDispatcher.h"

namespace vexel {

EventDispatcher::EventDispatcher() : table_(std::make_shared<Table>()) {}

EventDispatcher::~EventDispatcher() {
    removeEventListeners();
}

Subscription EventDispatcher::addEventListener(const std::string& type, EventListener listener) {
    // Each call wraps the listener in a new shared object, so the same function added twice is
    // registered, and called, twice.
    const uint64_t id = table_->add(type, std::make_shared<const EventListener>(std::move(listener)));
    // The token holds the table weakly, so it may outlive the dispatcher and then has nothing to
    // cancel.
    return Subscription([weak = std::weak_ptr<Table>(table_), type, id] {
        if (auto table = weak.lock()) table->cancelId(type, id);
    });
}

void EventDispatcher::addEventListener(const std::string& type, EventListener listener, const void* owner) {
    table_->add(type, std::make_shared<const EventListener>(std::move(listener)), owner);
}

void EventDispatcher::removeListenersOwnedBy(const void* owner) {
    // Listeners added for a token are stored with a null owner, so a null here would match and
    // cancel them all.
    if (!owner) return;
    table_->cancel([owner](const std::string&, const Table::Record& r) { return r.owner == owner; });
}

void EventDispatcher::removeEventListeners(const std::string& type) {
    table_->retire([&type](const std::string& t, const Table::Record&) { return t == type; });
}

void EventDispatcher::removeEventListeners() {
    table_->cancel([](const std::string&, const Table::Record&) { return true; });
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
    return table_->has(type);
}

bool EventDispatcher::hasEventListeners() const {
    return !table_->empty();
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
    // Held until the function returns, so a pinned node in the chain stays valid even if a
    // listener drops the last other reference to it.
    std::vector<std::shared_ptr<void>> pins;
    for (EventDispatcher* d = this; d; d = d->bubbleParent()) {
        chain.push_back(d);
        pins.push_back(d->pinForDispatch());
    }
    for (EventDispatcher* d : chain) {
        // Looked up when the event arrives, so a listener that a child's listener adds to a parent
        // still hears this event.
        if (d->hasEventListener(event.type())) d->deliver(event);
        if (event.propagationStopped()) break;
    }
}

void EventDispatcher::dispatchEventWith(const std::string& type, bool bubbles, Payload data) {
    Event event(type, bubbles, std::move(data));
    dispatchEvent(event);
}

void EventDispatcher::deliver(Event& event) {
    event.currentTarget_ = this;
    const auto table = table_;  // a listener may destroy a plain dispatcher meanwhile
    table->deliver(event.type(), [&event](const EventListener& fn) {
        fn(event);
        return !event.immediatePropagationStopped();
    });
}

}  // namespace vexel
