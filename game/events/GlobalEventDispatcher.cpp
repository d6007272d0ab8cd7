/*
 * Keeps one bus in a function-local static, made on first use. A reset builds a new bus before the
 * old one is destroyed, so references taken earlier from instance() must not be kept across it.
 */
#include "game/events/GlobalEventDispatcher.h"

#include "vexel/runtime/TestReset.h"

namespace nestora {

std::unique_ptr<GlobalEventDispatcher>& GlobalEventDispatcher::slot() {
    static std::unique_ptr<GlobalEventDispatcher> bus;
    return bus;
}

GlobalEventDispatcher& GlobalEventDispatcher::instance() {
    auto& bus = slot();
    if (!bus) bus.reset(new GlobalEventDispatcher());
    return *bus;
}

void GlobalEventDispatcher::resetForTests() {
    slot().reset(new GlobalEventDispatcher());
}

bool GlobalEventDispatcher::dispatchEvent(GameEvent& event) {
    return dispatchThrough(event);
}

bool GlobalEventDispatcher::dispatchThrough(GameEvent& event) {
    // With no listener the answer is true, even if the event arrived with its default already
    // prevented.
    if (!deliver(event)) return true;
    return !event.isDefaultPrevented();
}

namespace {
const vexel::TestReset resetsGlobalEventDispatcher{vexel::ResetStage::Shared,
                                                   &GlobalEventDispatcher::resetForTests};
}  // namespace

}  // namespace nestora
