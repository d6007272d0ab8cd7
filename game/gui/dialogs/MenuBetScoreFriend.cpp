/*
 * Shows the player's and a passed friend's places and scores on a level and lets the player post
 * the beaten record. The constructor gathers all the data and tests the connection, so the parts
 * can be filled as the layout adds them. Closing goes straight to hide, while a share first waits
 * for the post to finish, fail or time out. Both paths meet in hide, which runs the won-level
 * continuation once and then drops the queue entry.
 */
#include "game/gui/dialogs/MenuBetScoreFriend.h"

#include "game/figures/JsonValue.h"
#include "game/figures/User.h"
#include "game/gui/dialogInterface/FriendDialogLinks.h"
#include "game/gui/dialogs/ButtonLabel.h"
#include "game/gui/dialogs/TextDialogCreater.h"
#include "game/gui/dialogs/elements/PhotoEgg.h"
#include "game/gui/utils/WindowMonitor.h"
#include "game/mobile/Config.h"
#include "game/net/socialapi/Data/FriendsAllList.h"
#include "game/net/socialapi/KroSocApi.h"
#include "game/net/socialapi/Managers/WallPostManager.h"
#include "game/net/socialapi/NetworkEvent.h"
#include "vexel/animation/Animator.h"

namespace nestora {

namespace {

bool reachable() {
    auto& test = FriendDialogLinks::get().isInternet;
    return test && test();
}

}  // namespace

MenuBetScoreFriend::MenuBetScoreFriend(DialogData::Callback cb)
    : BaseVexelDialog(KEY, nullptr, true, true), callback(std::move(cb)) {
    if (Config::iam) {
        User& user = *Config::iam;
        _passedFriend = user.lastLevelPassedFriend;
        const auto results = user.getFriendsByLevel(user.lastLocaton(), user.lastLevl(), true);
        for (size_t i = 0; i < results.size(); ++i) {
            const auto& entry = results[i];
            // The place is the index plus one: an entry at index 2 with score 500 becomes {3,
            // 500}. A missing score counts as 0.
            const Entry place{static_cast<int32_t>(i + 1),
                              JsonValue::toInt(entry.value("score", nlohmann::json(0)))};
            // The player's own entry is recognised by having no user_id; the friend's is matched
            // by id. If either is not in the list, its place and score stay 0.
            if (!entry.contains("user_id"))
                myData = place;
            else if (JsonValue::toText(entry["user_id"]) == _passedFriend)
                friendData = place;
        }
    }
    _friend = FriendsAllList::getFriendById(_passedFriend);
    isInternet = reachable();
}

std::string MenuBetScoreFriend::EGG_GOLD() const {
    return Config::isSocialGUI ? "EGG_GOLD_2" : "EGG_GOLD_1";
}

void MenuBetScoreFriend::start() {
    show(KEY_PAUSE);
}

bool MenuBetScoreFriend::elementIsEnabledToAdd(const std::string& partName) {
    return partName != "TEXT_CONNECT_AND_SHARE";
}

void MenuBetScoreFriend::setText(const std::string& partName, const std::string& value,
                                 const std::string& mode) {
    TextDialogCreater::setText(dialog().get(), dialogKey, partName, "", value, mode);
}

void MenuBetScoreFriend::onNewElementAdded(const std::string& partName) {
    auto holder = part(partName);
    if (partName == "JEL_TITLE_SUBSTRATE") {
        TextDialogCreater::setText(dialog().get(), dialogKey, partName, "TEXT_YOU_OUTSCORED", "",
                                   TextDialogCreater::JEL_SET_TEXT);
    } else if (partName == "TEXT_YOU_SCORED") {
        setText(partName, "TEXT_YOU_SCORED__1", TextDialogCreater::UPDATE);
    } else if (partName == "TEXT_NAME_1") {
        setText(partName, KroSocApi::iam.first_name, TextDialogCreater::SET_THIS_AS);
    } else if (partName == "TEXT_NAME_2" && _friend) {
        setText(partName, _friend->first_name, TextDialogCreater::SET_THIS_AS);
    } else if (partName == "TEXT_SCORE_3") {
        setText(partName, std::to_string(myData.score), TextDialogCreater::SET_ZERO);
    } else if (partName == "TEXT_SCORE_2") {
        setText(partName, std::to_string(friendData.score), TextDialogCreater::SET_ZERO);
    } else if (partName == "TEXT_10_ADD_3") {
        setText(partName, std::to_string(myData.position), TextDialogCreater::SET_ZERO);
    } else if (partName == "TEXT_10_ADD_2") {
        setText(partName, std::to_string(friendData.position), TextDialogCreater::SET_ZERO);
    } else if (partName == EGG_GOLD() || (partName == EGG_GREY && _friend)) {
        auto egg = holder ? std::dynamic_pointer_cast<PhotoEgg>(holder->object()) : nullptr;
        if (egg) egg->setData(partName == EGG_GREY ? _friend->photo : KroSocApi::iam.photo);
    } else if (partName == "BTN_PINK" || partName == "TEXT_SHARE_1") {
        // The connection was already tested in the constructor, so these parts get their final
        // visibility as soon as they are added.
        if (holder) holder->setVisible(isInternet);
    } else if (!isInternet && (partName == "BTN_BLUE" || partName == "TEXT_CONTINUE")) {
        followShareRow();
    }
}

void MenuBetScoreFriend::followShareRow() {
    if (isInternet) return;
    const std::pair<const char*, const char*> rows[] = {{"BTN_BLUE", "BTN_PINK"},
                                                        {"TEXT_CONTINUE", "TEXT_SHARE_1"}};
    for (const auto& [mover, place] : rows) {
        auto moving = part(mover);
        // Parts can arrive in either order, so a pair is skipped until its moving part exists.
        // This runs again on each tick, which also keeps the y right if the share row is moved
        // later.
        if (!moving) continue;
        auto target = part(place);
        // Out of view until the share row is placed.
        moving->setVisible(static_cast<bool>(target));
        if (target) moving->setY(target->y());
    }
}

void MenuBetScoreFriend::tick() {
    BaseVexelDialog::tick();
    // Checked after the base tick, which may have ended the dialog.
    if (!isDestroyed()) followShareRow();
}

void MenuBetScoreFriend::onTouchHeader(const std::string& partName) {
    if (partName == "BTN_PINK") {
        if (_friend) share();
    } else if (partName == "BTN_BLUE" || partName == "BTN_CLOSE_BODY") {
        closeDialog();
    }
}

void MenuBetScoreFriend::share() {
    if (hiding_ || hidden_) return;
    // Set when the share begins, not when the hide does. It blocks a second share and touches
    // handled by validCloseDialog, while hide tests hidden_ instead, so the continue and close
    // buttons still work during the wait.
    hiding_ = true;
    std::weak_ptr<vexel::DisplayNode> weak = shared_from_this();
    // One callback serves all the outcomes of a share. Whichever comes first hides the dialog; a
    // later one finds hidden_ set, or the dialog gone, and changes nothing.
    auto hideLater = [weak] {
        if (auto self = std::dynamic_pointer_cast<MenuBetScoreFriend>(weak.lock())) self->hideAfterShare();
    };
    if (!reachable()) {
        // With a notice available the dialog stays until the notice calls back; without one it
        // hides at once, so the continuation still runs.
        if (auto& notice = FriendDialogLinks::get().openNoConnection)
            notice(hideLater);
        else
            hideLater();
        return;
    }
    // A post that never answers must not leave the dialog, and the won level's continuation,
    // waiting for ever.
    postFailed_ = KroSocApi::GLOBAL_DISPATCHER().addEventListener(
        NetworkEvent::FAIL_API_CONNECT, [hideLater](const GameEvent&) { hideLater(); });
    shareTimeout_ = vexel::Animator::shared().delayCall(hideLater, SHARE_TIMEOUT_MS);
    // Turns location and level into one running number, both counted from 1. Level 4 of location 1
    // gives 0 + 4 = 4; level 4 of location 3 gives two full locations plus 4.
    const int32_t level =
        (Config::iam->lastLocaton() - 1) * Config::LEVELS_IN_ONE_LOCATION + Config::iam->lastLevl();
    WallPostManager::instance().friendBreakRecord(_passedFriend, level, myData.score, _friend->first_name,
                                                  hideLater);
}

void MenuBetScoreFriend::hideAfterShare() {
    // The failure listener and the timer are dropped together, so the outcome that lost the race
    // does not fire later.
    postFailed_.reset();
    if (shareTimeout_) shareTimeout_->cancel();
    shareTimeout_.reset();
    hide();
}

void MenuBetScoreFriend::validCloseDialog(const vexel::TouchEvent& event) {
    if (hiding_) return;
    BaseVexelDialog::validCloseDialog(event);
}

void MenuBetScoreFriend::closeDialog() {
    hide();
}

void MenuBetScoreFriend::hide(Callback) {
    if (hidden_ || isDestroyed()) return;
    hidden_ = hiding_ = true;
    postFailed_.reset();
    // The continuation is moved out and the member cleared, so it can run only once. The closure
    // below owns its copy, which therefore survives destructor clearing the member during the
    // hide.
    auto once = std::move(callback);
    callback = nullptr;
    BaseVexelDialog::hide([once] {
        // The won-level continuation runs first, while this dialog's entry is still on the stack;
        // the entry is removed only afterwards.
        if (once) once("");
        WindowMonitor::removeStack();
    });
}

std::vector<BaseConstructor::NodePtr> MenuBetScoreFriend::getTextFieldForAJellyButton(
    const std::string& partName) {
    // The label follows the layout in use: TEXT_SHARE if that part exists, otherwise TEXT_SHARE_1.
    if (partName == "BTN_PINK")
        return buttonLabel(*this, partName, "BTN_PINK", part("TEXT_SHARE") ? "TEXT_SHARE" : "TEXT_SHARE_1");
    return buttonLabel(*this, partName, "BTN_BLUE", "TEXT_CONTINUE");
}

void MenuBetScoreFriend::destructor() {
    if (isDestroyed()) return;
    BaseVexelDialog::destructor();
    postFailed_.reset();
    // A dialog destroyed in the middle of a share still has its timer pending, so it is cancelled
    // here. The continuation is released without being called.
    if (shareTimeout_) shareTimeout_->cancel();
    shareTimeout_.reset();
    callback = nullptr;
    _friend.reset();
    if (parent()) removeFromParent(true);
}

}  // namespace nestora
