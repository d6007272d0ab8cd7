#include "game/events/VexelGlobalEventDispatcher.h"

#include "vexel/runtime/TestReset.h"

namespace nestora {

std::unique_ptr<VexelGlobalEventDispatcher>& VexelGlobalEventDispatcher::slot() {
    static std::unique_ptr<VexelGlobalEventDispatcher> bus;
    return bus;
}

VexelGlobalEventDispatcher& VexelGlobalEventDispatcher::instance() {
    auto& bus = slot();
    if (!bus) bus.reset(new VexelGlobalEventDispatcher());
    return *bus;
}

void VexelGlobalEventDispatcher::resetForTests() {
    slot().reset(new VexelGlobalEventDispatcher());
}

void VexelGlobalEventDispatcher::dispatchEvent(GameEvent& event) {
    dispatchThrough(event);
}

bool VexelGlobalEventDispatcher::dispatchThrough(GameEvent& event) {
    // The bus has no parent, so a bubbling event reaches the same listeners as any other.
    return deliver(event);
}

namespace {
const vexel::TestReset resetsVexelGlobalEventDispatcher{vexel::ResetStage::Shared,
                                                        &VexelGlobalEventDispatcher::resetForTests};
}  // namespace

}  // namespace nestora
