/*
 * Runs the daily bonus dialog around a switch clip whose current frame itself holds the player's
 * choice. Parts are filled in as they are added, and once the dialog is shown a missing friend
 * locks the switch on telling. The main button acts on the choice and then closes. Button, tap and
 * closeDialog all end in one guarded function, which hides the dialog and then starts the next
 * start-up dialog.
 */
#include "game/dailybonus/DailyBonus.h"

#include "game/config/UserConfig.h"
#include "game/figures/BalanceData.h"
#include "game/gui/ScreenSources.h"
#include "game/gui/dialogs/TextDialogCreater.h"
#include "game/gui/dialogs/elements/FriendHelp.h"
#include "game/mobile/Config.h"
#include "game/net/Connection.h"
#include "game/net/socialapi/Data/FriendsAllList.h"
#include "game/net/socialapi/Data/GiftType.h"
#include "game/net/socialapi/Data/RequestType.h"
#include "game/net/socialapi/Managers/WallPostManager.h"
#include "game/wheel/WheelLinks.h"
#include "vexel/display/FrameClip.h"

namespace nestora {

DailyBonus::DailyBonus() : BaseVexelDialog("MENU_DAILY_BONUS", nullptr, true, true) {
    keepInsideLandscapeWindow(LANDSCAPE_WIDTH, 0);
}

void DailyBonus::start() {
    show("pause_2", [this] { showed(); });
}

std::shared_ptr<vexel::FrameClip> DailyBonus::choiceClip() const {
    auto holder = part("BTN_SELECT");
    return holder ? std::dynamic_pointer_cast<vexel::FrameClip>(holder->object()) : nullptr;
}

int DailyBonus::choice() const {
    auto clip = choiceClip();
    // Without the clip the answer is telling, the choice that needs no friend.
    return clip ? clip->currentFrame() : _TELL;
}

std::shared_ptr<FriendHelp> DailyBonus::friendSlot() const {
    auto holder = part("FRIEND_HELP");
    return holder ? std::dynamic_pointer_cast<FriendHelp>(holder->object()) : nullptr;
}

void DailyBonus::setChoice(int frame) {
    // Frames count from 0, so inviting (1) needs a clip of at least two frames. With fewer the
    // frame stays as it is, and the label below follows what choice() then returns.
    if (auto clip = choiceClip(); clip && clip->numFrames() > frame) clip->setCurrentFrame(frame);
    if (!part("TEXT_TELL_FRIENDS")) return;
    TextDialogCreater::setText(
        dialog().get(), dialogKey, "TEXT_TELL_FRIENDS", "",
        ScreenSources::text(choice() == _PICK_UP ? "TEXT_MNUBONUSES_OK" : "TEXT_TELL_FRIENDS"),
        TextDialogCreater::SET_THIS);
}

void DailyBonus::onNewElementAdded(const std::string& name) {
    auto* box = dialog().get();
    if (name == "JEL_TITLE_SUBSTRATE") {
        TextDialogCreater::setText(box, dialogKey, name, "TEXT_DALY_BONUS", "",
                                   TextDialogCreater::JEL_SET_TEXT);
    } else if (name == "BTN_SELECT") {
        setChoice(_PICK_UP);
    } else if (name == "TEXT_TELL_FRIENDS") {
        // Setting the current choice again only writes the label, so label and switch may be added
        // in either order.
        setChoice(choice());
    } else if (name == "TEXT_MAKEPRESENT") {
        TextDialogCreater::setText(box, dialogKey, name, "",
                                   ScreenSources::textWith(name, std::to_string(BalanceData::invited_friend)),
                                   TextDialogCreater::SET_THIS);
    } else if (name == "FRIEND_HELP") {
        if (auto slot = friendSlot()) slot->setData(FriendsAllList::getRandomNotInstalledFriend());
    } else if (name == "FB_CONNECT") {
        showLoginPanelWhileOnline();
    }
}

void DailyBonus::showLoginPanelWhileOnline() {
    if (auto panel = part("FB_CONNECT")) panel->setVisible(Config::isOnline());
}

void DailyBonus::login() {
    BaseVexelDialog::login();
    showLoginPanelWhileOnline();
}

void DailyBonus::log_out() {
    BaseVexelDialog::log_out();
    showLoginPanelWhileOnline();
}

void DailyBonus::showed() {
    auto slot = friendSlot();
    // An empty user id means the slot has nobody to invite, the same as having no slot.
    if (slot && !slot->getuserId().empty()) return;
    locked_ = true;
    setChoice(_TELL);
    setTouchElement("BTN_SELECT", false);
}

std::vector<BaseConstructor::NodePtr> DailyBonus::getTextFieldForAJellyButton(const std::string& name) {
    if (name != "BTN_PINK") return {};
    if (auto label = part("TEXT_TELL_FRIENDS")) return {label};
    return {};
}

void DailyBonus::onTouchHeader(const std::string& name) {
    if (closing_) return;
    if (name == "BTN_SELECT") {
        if (!locked_) setChoice(choice() == _PICK_UP ? _TELL : _PICK_UP);
    } else if (name == "BTN_PINK") {
        // Acting comes first because it reads the choice and the friend from the dialog's parts,
        // which must still be there.
        act();
        closeBonus();
    } else if (name == "BTN_CLOSE_BODY") {
        closeBonus();
    }
}

void DailyBonus::act() {
    if (choice() == _TELL) {
        WallPostManager::instance().dailyBonus(UserConfig::day());
        return;
    }
    auto slot = friendSlot();
    const std::string friendId = slot ? slot->getuserId() : "";
    // Reached when inviting is chosen with no friend, which showed() rules out only once it has
    // run. Nothing is sent, yet the caller still closes the dialog.
    if (friendId.empty()) return;
    WallPostManager::instance().requestDailyInvite(friendId);
    Connection::friendRequest(friendId, RequestType::MESSAGE, GiftType::DAILY_INVITE);
}

void DailyBonus::validCloseDialog(const vexel::TouchEvent& event) {
    const auto& touches = event.touches();
    // Only the release of one finger's single tap closes; a double tap or a second finger does
    // not.
    if (touches.size() != 1 || touches.front().tapCount != 1 ||
        touches.front().phase != vexel::TouchPhase::Ended)
        return;
    closeBonus();
}

void DailyBonus::closeDialog() {
    closeBonus();
}

void DailyBonus::closeBonus() {
    if (closing_ || isDestroyed()) return;
    // Set before hiding starts, so a further tap cannot run the start-up queue a second time.
    closing_ = true;
    // The callback captures nothing, so it does not need this dialog to exist when hiding ends.
    hide([] {
        if (auto& next = WheelLinks::get().showNextStartupDialog) next();
    });
}

}  // namespace nestora
