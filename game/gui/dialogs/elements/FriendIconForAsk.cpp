/*
 * Shows the shared icon layout and measures its photo part on construction, so that later calls
 * can swap friends at a fixed photo size. Derived icons fill it through `showFriend` and switch
 * its two-state parts through the clip helpers.
 */
#include "game/gui/dialogs/elements/FriendIconForAsk.h"

#include "game/gui/ScreenSources.h"
#include "game/gui/dialogs/TextDialogCreater.h"
#include "game/gui/dialogs/elements/FriendPhoto.h"
#include "game/net/socialapi/VexelAvatarLoader.h"
#include "vexel/display/FrameClip.h"

namespace nestora {

// The icons belong to the browser layouts only: their layout has no orientation variants.
FriendIconForAsk::FriendIconForAsk() : BaseVexelElement(KEY, ScreenSources::object(KEY)) {
    show(KEY_FINISH);
    // Measured before any photo is added; without the part or a child the size stays 0 x 0.
    if (auto photo = part(PHOTO_ICON); photo && photo->numChildren() > 0) {
        auto frame = photo->getChildAt(0);
        photoWidth_ = frame->width();
        photoHeight_ = frame->height();
    }
}

void FriendIconForAsk::showFriend(const SocApiUser& user, bool loadPhoto) {
    friend_ = user;
    TextDialogCreater::setText(dialog().get(), dialogKey, TEXT_NAME, "", user.first_name,
                               TextDialogCreater::SET_THIS);
    auto holder = part(PHOTO_ICON);
    if (!loadPhoto || !holder) return;
    avatar_ =
        placeFriendPhoto(*holder, user, static_cast<int>(photoWidth_), static_cast<int>(photoHeight_), false);
}

// Any positive frame counts as 1: a request for 3 gives 1, or 0 on a one-frame clip. Pausing holds
// the chosen frame.
void FriendIconForAsk::setClipFrame(const std::string& partName, int frame) {
    auto holder = part(partName);
    auto clip = holder ? std::dynamic_pointer_cast<vexel::FrameClip>(holder->object()) : nullptr;
    if (!clip) return;
    clip->setCurrentFrame(frame > 0 && clip->numFrames() > 1 ? 1 : 0);
    clip->pause();
}

// Returns 0 for a missing clip too, the same as for frame 0.
int FriendIconForAsk::clipFrame(const std::string& partName) const {
    auto holder = part(partName);
    auto clip = holder ? std::dynamic_pointer_cast<vexel::FrameClip>(holder->object()) : nullptr;
    return clip ? clip->currentFrame() : 0;
}

}  // namespace nestora
