#pragma once
// Listener registry and dispatch, with bubbling through a parent chain.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "vexel/events/Event.h"
#include "vexel/events/Subscription.h"

namespace vexel {

using EventListener = std::function<void(Event&)>;

/// Holds listeners by event type and delivers events to them. Display nodes derive from it
/// (their events bubble through the parents); plain buses use it as it is.
///
/// During a dispatch a listener added for the same type waits for the next event, and a
/// listener removed before its turn does not run.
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

    void removeListenersOwnedBy(const void* owner);
    void removeEventListeners(const std::string& type);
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
    struct Listener {
        uint64_t id;
        EventListener fn;
        const void* owner;
        bool removed = false;
    };
    struct Table {
        std::unordered_map<std::string, std::vector<std::shared_ptr<Listener>>> byType;
        uint64_t nextId = 1;
        size_t count = 0;
        uint64_t add(const std::string& type, EventListener fn, const void* owner);
        void remove(const std::string& type, uint64_t id);
        template <class Pred>
        void removeIf(Pred pred);
    };

    void deliver(Event& event);

    std::shared_ptr<Table> table_;
};

}  // namespace vexel
