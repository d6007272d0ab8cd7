/*
 * Registers a Services-stage test reset that returns the announced-message count to 0.
 */
#include "game/gui/dialogs/elements/BtnMails.h"

#include "vexel/runtime/TestReset.h"

namespace nestora {

namespace {
const vexel::TestReset resetsBtnMails{vexel::ResetStage::Services, [] { BtnMails::ALL_COUNT_MESSAGE = 0; }};
}  // namespace

}  // namespace nestora
