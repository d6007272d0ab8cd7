/*
 * Toggles the stage's display state in two stages: a press arms a one-shot pointer-up handler, and
 * the release that follows does the switch. The release_ subscription is both the handler's
 * lifetime and the armed flag.
 */
#include "game/gui/vexel/FullscreenButtonHandler.h"

#include "game/mobile/Config.h"
#include "vexel/native/NativeStage.h"
#include "vexel/runtime/TestReset.h"

namespace nestora {

void FullscreenButtonHandler::onFullscreenBtnPressed() {
    if (!Config::stage || release_.active()) return;
    release_ = Config::stage->addPointerHandler(vexel::NativePointerKind::Up,
                                                [](vexel::NativePointerEvent&) { onRelease(); });
}

void FullscreenButtonHandler::onRelease() {
    // Dropped before the stage is checked, so the press is used up even without a stage and the
    // next press can arm again.
    release_.reset();
    if (!Config::stage) return;
    auto& stage = *Config::stage;
    stage.setDisplayState(stage.displayState() == vexel::StageDisplayState::Normal
                              ? vexel::StageDisplayState::FullScreen
                              : vexel::StageDisplayState::Normal);
}

void FullscreenButtonHandler::exitFullscreen() {
    if (Config::isMobile || !Config::stage) return;
    // Skips the call when the state is already Normal.
    if (Config::stage->displayState() != vexel::StageDisplayState::Normal)
        Config::stage->setDisplayState(vexel::StageDisplayState::Normal);
}

vexel::Subscription FullscreenButtonHandler::release_;

namespace {
const vexel::TestReset resetsFullscreenButtonHandler{vexel::ResetStage::Services,
                                                     &FullscreenButtonHandler::resetForTests};
}  // namespace

}  // namespace nestora
