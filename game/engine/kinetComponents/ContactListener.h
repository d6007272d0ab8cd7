#pragma once
// Turns the beginning of a collision in the physics world into a "POST_SOLVE" event.

#include <utility>
#include <vector>

#include <box2d/box2d.h>

#include "vexel/events/Event.h"
#include "vexel/events/EventDispatcher.h"

namespace nestora {

/// "POST_SOLVE" (not bubbling): two bodies whose shapes began to touch.
class PostSolveEvent : public vexel::Event {
public:
    static inline const std::string POST_SOLVE = "POST_SOLVE";
    PostSolveEvent(b2Body* a, b2Body* b) : vexel::Event(POST_SOLVE, false), bodyA(a), bodyB(b) {}
    b2Body* bodyA;
    b2Body* bodyB;
};

/// The world's contact listener. The physics engine forbids changing the world inside its
/// callbacks, so the beginnings are collected during a step and sent on the dispatcher by
/// `sendCollected`, right after the step. It also combines the elasticity of two shapes as
/// the product of their values (a ball of 1 on a box of 0.05 bounces with 0.05).
class ContactListener : public b2ContactListener {
public:
    explicit ContactListener(vexel::EventDispatcher& dispatcher) : dispatcher_(dispatcher) {}

    /// The listener the world is given.
    b2ContactListener* listener() { return this; }

    void BeginContact(b2Contact* contact) override;
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;
    /// Sends "POST_SOLVE" for each beginning collected since the last call.
    void sendCollected();

private:
    vexel::EventDispatcher& dispatcher_;
    std::vector<std::pair<b2Body*, b2Body*>> began_;
};

}  // namespace nestora
