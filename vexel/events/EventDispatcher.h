#pragma once
// Listener registry and dispatch, with bubbling through a parent chain.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "vexel/events/Event.h"
#include "vexel/events/ListenerTable.h"
#include "vexel/events/Subscription.h"

namespace vexel {

using EventListener = std::function<void(Event&)>;

/// Holds listeners by event type and delivers events to them. Display nodes derive from it
/// (their events bubble through the parents); plain buses use it as it is.
///
/// Delivery follows ListenerTable's rule: a listener added during a dispatch waits for the
/// next event, one removed by type still hears it, and one whose token was dropped or whose
/// owner was removed is never called again.
class EventDispatcher {
public:
    EventDispatcher();
    virtual ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    /// Adds a listener that lives as long as the returned token.
    [[nodiscard]] Subscription addEventListener(const std::string& type, EventListener listener);
    /// Adds a listener removed by removeListenersOwnedBy(owner) (or by type, or all).
    void addEventListener(const std::string& type, EventListener listener, const void* owner);

    /// The owner is going: its listeners are never called again.
    void removeListenersOwnedBy(const void* owner);
    /// Explicit removal: from the next dispatch on.
    void removeEventListeners(const std::string& type);
    /// Clears the dispatcher away (as its destructor does): no listener is called again.
    void removeEventListeners();

    bool hasEventListener(const std::string& type) const;
    bool hasEventListeners() const;

    /// Delivers the event here and, when it bubbles, to each parent in turn.
    void dispatchEvent(Event& event);
    void dispatchEventWith(const std::string& type, bool bubbles = false, Payload data = {});

    /// Wraps a listener of a derived event type; other events of the same type name are ignored.
    template <class E, class F>
    static EventListener typed(F fn) {
        return [fn = std::move(fn)](Event& e) {
            if (auto* derived = dynamic_cast<E*>(&e)) fn(*derived);
        };
    }

protected:
    /// The next dispatcher a bubbling event reaches (display nodes: the parent).
    virtual EventDispatcher* bubbleParent() const { return nullptr; }
    /// Something that keeps this dispatcher alive while an event visits it (may be null).
    virtual std::shared_ptr<void> pinForDispatch() { return nullptr; }

private:
    using Table = ListenerTable<EventListener>;

    void deliver(Event& event);

    std::shared_ptr<Table> table_;
};

}  // namespace vexel
