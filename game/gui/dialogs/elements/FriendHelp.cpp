/*
 * Fills a friend slot whose data and layout parts may arrive in either order. `setData` stores the
 * friend and fills the parts that exist; `onNewElementAdded` fills the rest from the stored friend
 * as they appear. Both routes end in the same helpers, which do nothing while their input is
 * missing.
 */
#include "game/gui/dialogs/elements/FriendHelp.h"

#include "game/gui/ScreenSources.h"
#include "game/gui/dialogs/TextDialogCreater.h"
#include "game/gui/dialogs/elements/FriendPhoto.h"
#include "game/mobile/Config.h"
#include "game/net/socialapi/VexelAvatarLoader.h"
#include "vexel/display/FrameClip.h"

namespace nestora {

namespace {

// Null for a missing part as well as for one whose object is no frame clip, so callers need a
// single check.
std::shared_ptr<vexel::FrameClip> clipOf(const std::shared_ptr<PartContainer>& holder) {
    return holder ? std::dynamic_pointer_cast<vexel::FrameClip>(holder->object()) : nullptr;
}

}  // namespace

FriendHelp::FriendHelp()
    : BaseVexelDialog(KEY, nullptr, false, false, GuiPosition::DEFAULT, GuiPosition::DEFAULT) {
    show(KEY_FINISH);
}

void FriendHelp::setData(const std::optional<SocApiUser>& user) {
    _friend = user;
    noFriendGiven_ = !user;
    showName();
    if (!user) return;
    setSelect(true);
    if (part(PHOTO_ICON))
        placePhoto();
    else
        inti = true;
}

void FriendHelp::onNewElementAdded(const std::string& partName) {
    if (partName == TEXT_NAME) {
        showName();
    } else if (partName == PHOTO_ICON) {
        if (_friend)
            placePhoto();
        else
            inti = true;
    } else if (partName == BTN_SELECT && _friend) {
        // Repeats the choice made in `setData`, which had no effect if the check box did not exist
        // yet.
        setSelect(true);
    }
}

// Writes nothing before the first `setData`, so a slot still waiting for its data does not claim
// that there are no friends.
void FriendHelp::showName() {
    if (_friend)
        TextDialogCreater::setText(dialog().get(), dialogKey, TEXT_NAME, "", _friend->first_name,
                                   TextDialogCreater::SET_THIS_AS);
    else if (noFriendGiven_)
        TextDialogCreater::setText(dialog().get(), dialogKey, TEXT_NAME, "",
                                   ScreenSources::text("TEXT_NO_FRIENDS"), TextDialogCreater::SET_THIS);
}

void FriendHelp::placePhoto() {
    auto holder = part(PHOTO_ICON);
    if (!holder || !_friend || holder->numChildren() == 0) return;
    inti = true;
    // The first child gives the photo its size. A new photo is appended and replaces just the
    // earlier loader, so the placeholder stays first and a second friend gets the same size.
    auto placeholder = holder->getChildAt(0);
    const int w = static_cast<int>(placeholder->width()), h = static_cast<int>(placeholder->height());
    avatar_ = placeFriendPhoto(*holder, *_friend, w, h, true);
}

std::string FriendHelp::getuserId() const {
    return _friend ? _friend->network_id : std::string();
}

bool FriendHelp::select() const {
    if (!Config::isSocialGUI) return true;
    auto clip = clipOf(part(BTN_SELECT));
    return clip && clip->currentFrame() == 1;
}

void FriendHelp::setSelect(bool chosen) {
    if (!Config::isSocialGUI) return;
    if (auto clip = clipOf(part(BTN_SELECT))) {
        // A clip with a single frame stays at 0, and `select` then reports it as not chosen.
        clip->setCurrentFrame(chosen && clip->numFrames() > 1 ? 1 : 0);
        clip->pause();
    }
}

void FriendHelp::selectVisible(bool visible) {
    if (!Config::isSocialGUI) return;
    if (auto box = part(BTN_SELECT)) box->setVisible(visible);
}

void FriendHelp::setEmptyDefaultAvatar(bool checkBoxVisible, bool nameVisible) {
    if (!Config::isSocialGUI) return;
    if (auto box = part(BTN_SELECT)) box->setVisible(checkBoxVisible);
    if (auto name = part(TEXT_NAME)) name->setVisible(nameVisible);
}

// Does nothing unless removal is allowed, and nothing on a second call. The base teardown runs
// before the friend and the loader are released, and leaving the parent comes last.
void FriendHelp::destructor() {
    if (!isMustRemove || isDestroyed()) return;
    BaseVexelDialog::destructor();
    _friend.reset();
    avatar_.reset();
    if (parent()) removeFromParent(true);
}

}  // namespace nestora
