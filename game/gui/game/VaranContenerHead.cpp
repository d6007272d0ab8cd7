#include "game/gui/game/VaranContenerHead.h"

#include "game/gui/dialogs/GuiPosition.h"
#include "vexel/runtime/TestReset.h"

namespace nestora {

namespace {
const vexel::TestReset resetsVaranHead{vexel::ResetStage::Services, &VaranContenerHead::resetForTests};
}  // namespace

// The flag goes up once the base stands: a head whose layout is missing throws before, and
// must not leave the flag up (no head would ever show again).
VaranContenerHead::VaranContenerHead()
    : BaseVexelDialog("VARAN_LAUGH", nullptr, false, true, GuiPosition::CENTER, GuiPosition::CENTER) {
    animatinShow = true;
}

VaranContenerHead::~VaranContenerHead() {
    animatinShow = false;
}

void VaranContenerHead::start() {
    hide();
}

void VaranContenerHead::destructor() {
    animatinShow = false;
    BaseVexelDialog::destructor();
}

}  // namespace nestora
