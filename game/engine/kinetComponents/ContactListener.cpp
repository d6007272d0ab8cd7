/*
 * Queues pairs of touching bodies during a physics step and dispatches them afterwards, when
 * listeners may change the world.
 */
#include "game/engine/kinetComponents/ContactListener.h"

#include "game/engine/kinetComponents/FiltersSetter.h"

namespace nestora {

namespace {
bool carriesCallback(b2Fixture* fixture) {
    return fixture->GetUserData().pointer == reinterpret_cast<uintptr_t>(FiltersSetter::callbackType());
}
}  // namespace

void ContactListener::BeginContact(b2Contact* contact) {
    b2Fixture* a = contact->GetFixtureA();
    b2Fixture* b = contact->GetFixtureB();
    if (carriesCallback(a) && carriesCallback(b)) began_.emplace_back(a->GetBody(), b->GetBody());
}

void ContactListener::PreSolve(b2Contact* contact, const b2Manifold*) {
    // Replaces Box2D's default mix, the larger of the two values, which would let the ball bounce
    // fully off any box.
    contact->SetRestitution(contact->GetFixtureA()->GetRestitution() *
                            contact->GetFixtureB()->GetRestitution());
}

void ContactListener::sendCollected() {
    // The list is moved out first, so contacts begun by a listener wait for the next call and
    // cannot disturb this loop.
    auto pairs = std::move(began_);
    began_.clear();
    for (auto& [a, b] : pairs) {
        PostSolveEvent event(a, b);
        dispatcher_.dispatchEvent(event);
    }
}

}  // namespace nestora
