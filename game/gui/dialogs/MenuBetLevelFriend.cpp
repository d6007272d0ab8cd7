/*
 * Tells the player that a friend has been passed on the map and offers to post about it. The
 * constructor picks the friend, start only queues the dialog, and showStep opens it when its turn
 * comes, testing the connection at that moment. Names, photos and the share parts are set as the
 * layout adds its parts. The share button and both close buttons end in hide, which then lets the
 * next queued dialog come up.
 */
#include "game/gui/dialogs/MenuBetLevelFriend.h"

#include "game/figures/User.h"
#include "game/gui/ScreenSources.h"
#include "game/gui/dialogInterface/FriendDialogLinks.h"
#include "game/gui/dialogs/ButtonLabel.h"
#include "game/gui/dialogs/TextDialogCreater.h"
#include "game/gui/dialogs/elements/PhotoEgg.h"
#include "game/gui/utils/WindowMonitor.h"
#include "game/mobile/Config.h"
#include "game/net/socialapi/Data/FriendsAllList.h"
#include "game/net/socialapi/KroSocApi.h"
#include "game/net/socialapi/Managers/WallPostManager.h"

namespace nestora {

namespace {

// The connection test is a hook that may be unset; without one the answer is no connection.
bool reachable() {
    auto& test = FriendDialogLinks::get().isInternet;
    return test && test();
}

void fillEgg(const BaseConstructor& dialog, const std::string& partName, const std::string& photo) {
    if (auto holder = dialog.part(partName))
        if (auto egg = std::dynamic_pointer_cast<PhotoEgg>(holder->object())) egg->setData(photo);
}

}  // namespace

MenuBetLevelFriend::MenuBetLevelFriend() : BaseVexelDialog(KEY, nullptr, true, true) {
    if (!Config::iam) return;
    const auto markers =
        Config::iam->getFriendsInLevelLoc(Config::iam->lastLocaton(), Config::iam->lastLevl(), 1);
    // Only the first marker for the player's last location and level is used. With no user, no
    // marker or no matching record friend_ stays empty: the friend's name and egg are then left
    // unfilled, and the share button just closes the dialog.
    if (!markers.empty()) friend_ = FriendsAllList::getFriendById(markers.front().id_network);
}

std::string MenuBetLevelFriend::EGG_GOLD() const {
    return Config::isSocialGUI ? "EGG_GOLD1" : "EGG_GOLD_1";
}
std::string MenuBetLevelFriend::EGG_GREY() const {
    return Config::isSocialGUI ? "EGG_GREY1" : "EGG_GREY_1";
}

void MenuBetLevelFriend::start() {
    std::weak_ptr<vexel::DisplayNode> weak = shared_from_this();
    // The queue may call back long after start, so the step holds a weak pointer and does nothing
    // if the dialog has gone by then.
    WindowMonitor::addStack(std::dynamic_pointer_cast<BaseConstructor>(shared_from_this()), [weak] {
        if (auto self = std::dynamic_pointer_cast<MenuBetLevelFriend>(weak.lock())) self->showStep();
    });
}

void MenuBetLevelFriend::showStep() {
    if (hiding_ || isDestroyed()) return;
    show(KEY_PAUSE);
    isInternet = reachable();
    // Parts added before the test were set from the initial false, so the result is applied to
    // them here. Parts added later read isInternet in onNewElementAdded.
    setShareVisible(isInternet);
}

bool MenuBetLevelFriend::elementIsEnabledToAdd(const std::string& partName) {
    return partName != "TEXT_CONNECT_AND_SHARE";
}

void MenuBetLevelFriend::onNewElementAdded(const std::string& partName) {
    if (partName == "JEL_TITLE_SUBSTRATE") {
        TextDialogCreater::setText(dialog().get(), dialogKey, partName, "TEXT_YOU_BEAT_FRIEND", "",
                                   TextDialogCreater::JEL_SET_TEXT);
    } else if (partName == "TEXT_NAME_1") {
        TextDialogCreater::setText(dialog().get(), dialogKey, partName, "", KroSocApi::iam.first_name,
                                   TextDialogCreater::SET_THIS_AS);
    } else if (partName == "TEXT_NAME_2" && friend_) {
        TextDialogCreater::setText(dialog().get(), dialogKey, partName, "", friend_->first_name,
                                   TextDialogCreater::SET_THIS_AS);
    } else if (partName == EGG_GOLD()) {
        fillEgg(*this, partName, KroSocApi::iam.photo);
    } else if (partName == EGG_GREY() && friend_) {
        fillEgg(*this, partName, friend_->photo);
    } else if (partName == "BTN_PINK" || partName == "TEXT_SHARE5") {
        if (auto holder = part(partName)) holder->setVisible(isInternet);
    }
}

void MenuBetLevelFriend::setShareVisible(bool visible) {
    for (const char* name : {"BTN_PINK", "TEXT_SHARE5"})
        if (auto holder = part(name)) holder->setVisible(visible);
}

void MenuBetLevelFriend::login() {
    BaseVexelDialog::login();
    setShareVisible(Config::isOnline());
}

void MenuBetLevelFriend::onTouchHeader(const std::string& partName) {
    if (partName == "BTN_PINK") {
        // A friend without a first name is not posted about, but the dialog closes either way.
        if (friend_ && !friend_->first_name.empty()) share();
        closeDialog();
    } else if (partName == "BTN_CLOSE_BODY" || partName == "BTN_BLUE") {
        closeDialog();
    }
}

void MenuBetLevelFriend::share() {
    // Tested again at the touch, because the connection can change while the dialog is open. The
    // caller has already checked that friend_ is set, which the post relies on.
    if (reachable())
        WallPostManager::instance().overtakingFriendInLeveL(friend_->network_id);
    else if (auto& notice = FriendDialogLinks::get().openNoConnection)
        notice(nullptr);
}

void MenuBetLevelFriend::closeDialog() {
    hide();
}

void MenuBetLevelFriend::hide(Callback) {
    if (hiding_ || isDestroyed()) return;
    // Set before the animation starts, so a further close touch cannot step the queue twice, and a
    // queued showStep no longer opens the dialog.
    hiding_ = true;
    BaseVexelDialog::hide([] {
        WindowMonitor::removeStack();
        WindowMonitor::activedialog();
    });
}

std::vector<BaseConstructor::NodePtr> MenuBetLevelFriend::getTextFieldForAJellyButton(
    const std::string& partName) {
    return buttonLabel(*this, partName, "BTN_PINK", "TEXT_SHARE5");
}

void MenuBetLevelFriend::destructor() {
    if (isDestroyed()) return;
    BaseVexelDialog::destructor();
    friend_.reset();
}

}  // namespace nestora
