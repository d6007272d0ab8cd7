/*
 * Builds the disc and publishes its pegs in the shared Ring::items, which RingAdd::step() reads.
 */
#include "game/wheel/Ring.h"

#include "vexel/runtime/TestReset.h"

namespace nestora {

namespace {
const vexel::TestReset resetsRing{vexel::ResetStage::Services, &Ring::resetForTests};
}  // namespace

Ring::Ring() : BaseVexelDialog("RING", nullptr, false, false, GuiPosition::DEFAULT, GuiPosition::DEFAULT) {
    // Must precede show(): onNewElementAdded() ignores pegs while there is no list.
    items.emplace();
    show(KEY_FINISH);
}

void Ring::onNewElementAdded(const std::string& partName) {
    if (partName.rfind("RING_ACTION__", 0) != 0 || !items) return;
    if (auto peg = part(partName)) items->push_back(peg);
}

void Ring::destructor() {
    if (isDestroyed()) return;
    items.reset();
    BaseVexelDialog::destructor();
}

}  // namespace nestora
