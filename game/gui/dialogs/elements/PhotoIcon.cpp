/*
 * Shows one still frame of a face clip, the same frame for every icon of a run. The static frame_
 * carries the choice from the first icon to the later ones.
 */
#include "game/gui/dialogs/elements/PhotoIcon.h"

#include <cmath>

#include "game/gui/ScreenSources.h"
#include "game/utils/GameRandom.h"
#include "vexel/runtime/TestReset.h"

namespace nestora {

PhotoIcon::PhotoIcon() {
    setName("PHOTO_ICON");
    clip_ = std::dynamic_pointer_cast<vexel::FrameClip>(
        ScreenSources::ask(ScreenSources::get().getMovieInAllAtlas, "PHOTO_ICON"));
    if (!clip_ || clip_->numFrames() == 0) {
        // Dropped so that clip() answers null for a clip without frames too.
        clip_.reset();
        return;
    }
    // One face per run: the first icon draws it, every later icon repeats it.
    if (!frame_)
        frame_ = static_cast<int>(std::lround(GameRandom::cosmetic().unit() * (clip_->numFrames() - 1)));
    clip_->setCurrentFrame(*frame_);
    clip_->pause();
    clip_->setPivotX(clip_->width() / 2);
    clip_->setPivotY(clip_->height() / 2);
    addChild(clip_);
}

namespace {
// Registers the reset of the static frame, so one test's face does not carry over into the next.
const vexel::TestReset resetsPhotoIcon{vexel::ResetStage::Services, &PhotoIcon::resetForTests};
}  // namespace

}  // namespace nestora
