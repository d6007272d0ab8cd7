#pragma once
// An event travelling through dispatchers: its type, where it started, where it is now.

#include <string>
#include <utility>

#include "vexel/events/Payload.h"

namespace vexel {

class EventDispatcher;

/// One occurrence of something listeners may react to. Events that bubble rise from their
/// target through the display parents; listeners can stop them on the way.
class Event {
public:
    explicit Event(std::string type, bool bubbles = false, Payload data = {})
        : data(std::move(data)), type_(std::move(type)), bubbles_(bubbles) {}
    virtual ~Event() = default;

    const std::string& type() const { return type_; }
    bool bubbles() const { return bubbles_; }
    /// The dispatcher the event was dispatched on.
    EventDispatcher* target() const { return target_; }
    /// The dispatcher whose listeners run now.
    EventDispatcher* currentTarget() const { return currentTarget_; }
    template <class T>
    T* targetAs() const {
        return dynamic_cast<T*>(target_);
    }
    template <class T>
    T* currentTargetAs() const {
        return dynamic_cast<T*>(currentTarget_);
    }

    /// Listeners of the current dispatcher still run; the parents are not reached.
    void stopPropagation() { propagationStopped_ = true; }
    /// No further listener runs, not even the current dispatcher's.
    void stopImmediatePropagation() {
        propagationStopped_ = true;
        immediateStopped_ = true;
    }
    bool propagationStopped() const { return propagationStopped_; }
    bool immediatePropagationStopped() const { return immediateStopped_; }

    Payload data;

private:
    friend class EventDispatcher;
    std::string type_;
    bool bubbles_;
    EventDispatcher* target_ = nullptr;
    EventDispatcher* currentTarget_ = nullptr;
    bool propagationStopped_ = false;
    bool immediateStopped_ = false;
};

}  // namespace vexel
