#include "game/gui/dialogs/MenuGiveDiscount.h"

#include "vexel/runtime/TestReset.h"

namespace nestora {

namespace {
const vexel::TestReset resetsMenuGiveDiscount{vexel::ResetStage::Services, &MenuGiveDiscount::resetForTests};
}  // namespace

}  // namespace nestora
