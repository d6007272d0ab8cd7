#pragma once
// A small synchronous event dispatcher for the game's buses and its non-display emitters.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/events/GameEvent.h"
#include "vexel/events/ListenerTable.h"
#include "vexel/events/Payload.h"
#include "vexel/events/Subscription.h"

namespace nestora {

using GameEventListenerFn = std::function<void(const GameEvent&)>;

/// The identity of a listener. Its owner makes it once and registers it where it likes;
/// registering the same handle twice for one type keeps a single registration. A handle
/// that captures its object should be kept by that object, and the object's tokens with it.
class GameEventListener {
public:
    GameEventListener() = default;
    explicit GameEventListener(GameEventListenerFn fn)
        : fn_(std::make_shared<const GameEventListenerFn>(std::move(fn))) {}

    bool valid() const { return fn_ && *fn_; }
    bool operator==(const GameEventListener& o) const { return fn_ == o.fn_; }

private:
    friend class GameEventDispatcher;
    std::shared_ptr<const GameEventListenerFn> fn_;
};

/// Keeps listeners by event type and calls them synchronously, in order of registration.
/// A delivery works on the listeners registered when it began: listeners added or removed
/// with removeEventListener(s) meanwhile take effect from the next dispatch, while a listener
/// whose token was dropped (its owner is gone) is never called again (vexel::ListenerTable).
/// Errors thrown by a listener reach the sender.
class GameEventDispatcher {
public:
    GameEventDispatcher();
    virtual ~GameEventDispatcher();
    GameEventDispatcher(const GameEventDispatcher&) = delete;
    GameEventDispatcher& operator=(const GameEventDispatcher&) = delete;

    /// Registers the listener for the type (once, however often it is added). Dropping the
    /// returned token cancels the registration; release() it to keep the listener for good.
    [[nodiscard]] vexel::Subscription addEventListener(const std::string& type,
                                                       const GameEventListener& listener);
    /// Registers a function of its own (each call a new listener).
    [[nodiscard]] vexel::Subscription addEventListener(const std::string& type, GameEventListenerFn fn);
    void removeEventListener(const std::string& type, const GameEventListener& listener);
    /// Drops every listener of the type.
    void removeEventListeners(const std::string& type);
    bool hasEventListener(const std::string& type) const;

    /// Builds an event and dispatches it.
    void dispatchEventWith(const std::string& type, bool bubbles = false, vexel::Payload data = {});

protected:
    /// Calls the listeners of the event's type; false when there were none.
    bool deliver(GameEvent& event);

private:
    using Registry = vexel::ListenerTable<GameEventListenerFn>;
    virtual bool dispatchThrough(GameEvent& event) = 0;
    std::shared_ptr<Registry> registry_;
};

}  // namespace nestora
