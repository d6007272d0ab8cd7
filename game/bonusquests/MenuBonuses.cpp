/*
 * Runs the bonus task dialog by checking the tasks one after another and redrawing after each
 * answer. A pass starts in `checkCompleteQuests`, goes through `runStep` and `stepDone`, and ends
 * in `friendsStepDone`, which arms a timer for the next pass. `arrQuests` is the shared record:
 * slot 0 holds the reward's state and the slots after it hold the tasks. Answers may come late, so
 * `pass_` and `closing_` decide whether one still counts. Once the reward state is above 0, a pass
 * only refreshes the parts.
 */
#include "game/bonusquests/MenuBonuses.h"

#include <exception>
#include <sstream>

#include "game/bonusquests/IBonusPageBridge.h"
#include "game/figures/BalanceData.h"
#include "game/figures/User.h"
#include "game/gui/ScreenSources.h"
#include "game/gui/dialogs/TextDialogCreater.h"
#include "game/gui/dialogs/elements/BtnEgss.h"
#include "game/gui/dialogs/elements/FriendHelp.h"
#include "game/gui/utils/WindowMonitor.h"
#include "game/gui/vexel/FullscreenButtonHandler.h"
#include "game/mobile/Config.h"
#include "game/net/Connection.h"
#include "game/net/socialapi/Data/FriendsAllList.h"
#include "game/net/socialapi/KroSocApi.h"
#include "game/net/socialapi/Managers/WallPostManager.h"
#include "game/net/socialapi/NetworkEvent.h"
#include "game/utils/GameUtils.h"
#include "game/utils/Log.h"
#include "vexel/animation/Animator.h"
#include "vexel/animation/DelayedCall.h"
#include "vexel/display/FrameClip.h"

namespace nestora {

namespace {
// Empty pieces are skipped, so "12,,34," gives two ids and an empty text gives none.
std::vector<std::string> splitIds(const std::string& text) {
    std::vector<std::string> ids;
    std::stringstream in(text);
    for (std::string id; std::getline(in, id, ',');)
        if (!id.empty()) ids.push_back(id);
    return ids;
}

// Takes the pointer by reference to clear the owner's copy too; a null or already cancelled call
// is accepted.
void cancel(std::shared_ptr<vexel::DelayedCall>& call) {
    if (call) call->cancel();
    call.reset();
}
}  // namespace

MenuBonuses::MenuBonuses() : BaseVexelDialog("MENU_BONUSES", nullptr, true, true) {}

bool MenuBonuses::onOk() const {
    return KroSocApi::network == "ok";
}

// A stored state above 0 means the tasks were finished earlier, so all of them are marked done
// without asking again. The first pass begins from the callback given to `show`, and the weak
// pointers let a dialog that has gone meanwhile be skipped.
void MenuBonuses::start() {
    arrQuests[0] = Config::iam ? Config::iam->bonusquests : 0;
    if (state() > 0)
        for (int task = 1; task <= N_QUESTS; ++task) arrQuests[static_cast<size_t>(task)] = 1;
    auto self = std::static_pointer_cast<BaseConstructor>(shared_from_this());
    std::weak_ptr<BaseConstructor> weak = self;
    WindowMonitor::addStack(self, [weak] {
        auto dialog = std::dynamic_pointer_cast<MenuBonuses>(weak.lock());
        if (!dialog || dialog->closing_) return;
        dialog->show(KEY_FINISH, [weak] {
            if (auto shown = std::dynamic_pointer_cast<MenuBonuses>(weak.lock()))
                shown->checkCompleteQuests();
        });
    });
    WindowMonitor::activedialog();
    userUpdated_ =
        Connection::GLOBAL_DISPATCHER().addEventListener(NetworkEvent::UPDATE_USER, [this](const GameEvent&) {
            if (!funcOnUsrUpdate) return;
            // The waiting function is taken out before it runs because it may set a new one. The
            // wait of step 1 can run through step 2 at once and leave step 3 waiting; clearing
            // afterwards would erase that new wait.
            auto next = std::move(funcOnUsrUpdate);
            funcOnUsrUpdate = nullptr;
            next();
        });
}

bool MenuBonuses::allDone() const {
    for (int task = 1; task <= N_QUESTS; ++task)
        if (!done(task)) return false;
    return true;
}

// Ends whatever the earlier pass left open: its timer, its wait for a user update and, through the
// new number, its pending answers. An answer that carries pass 3 is ignored once `pass_` is 4.
void MenuBonuses::checkCompleteQuests() {
    cancel(hTimer);
    funcOnUsrUpdate = nullptr;
    ++pass_;
    if (state() > 0) {
        updateParts();
        return;
    }
    runStep(0);
}

// Starts the check of one task, where step n stands for task n + 1. A check answers at once or
// later, and either way the result moves the pass on to the next step.
void MenuBonuses::runStep(int step) {
    if (closing_ || isDestroyed()) return;
    const int pass = pass_;
    std::weak_ptr<vexel::DisplayNode> weak = shared_from_this();
    // A result that comes after the dialog has gone, or after a new pass began, is dropped.
    auto answer = [weak, pass, step](bool value) {
        auto self = std::dynamic_pointer_cast<MenuBonuses>(weak.lock());
        if (self && self->pass_ == pass) self->stepDone(step, value ? 1 : 0);
    };
    try {
        const int task = step + 1;
        if (step == 0) {
            // The network is asked only while the task is open; a finished task passes its 1
            // along. With no api an open task counts as 0.
            if (!done(task) && KroSocApi::api)
                KroSocApi::api->isGroupMember(answer);
            else
                stepDone(step, done(task) ? 1 : 0);
        } else if (step == 1) {
            // On this network the like task counts as done without a check. Elsewhere an open task
            // asks the server and pauses until the next user update, when `hasLiked` is read.
            if (onOk()) {
                stepDone(step, 1);
            } else if (!done(task)) {
                Connection::checkLikeQuest();
                waitForUser([this, step] { stepDone(step, Config::iam ? Config::iam->hasLiked : 0); });
            } else {
                stepDone(step, Config::iam ? Config::iam->hasLiked : 0);
            }
        } else if (step == 2) {
            auto& bridge = IBonusPageBridge::current();
            // A finished task is not asked about again. An open one needs the bridge and one of
            // the two networks, and otherwise gets 0.
            if (done(task))
                stepDone(step, 1);
            else if (bridge && KroSocApi::network == "vk")
                bridge->hasTellFriends(answer);
            else if (bridge && onOk())
                bridge->hasSetStatus(okGamePage, answer);
            else
                stepDone(step, 0);
        } else {
            if (!done(task) && KroSocApi::network != "mbg") {
                nlohmann::json states = nlohmann::json::array();
                // A slot that was never set is sent as null, which keeps "not known" apart from 0.
                for (const auto& q : arrQuests) states.push_back(q ? nlohmann::json(*q) : nlohmann::json());
                Connection::checkBonusQuest(states);
                waitForUser([this] { friendsStepDone(); });
            } else {
                friendsStepDone();
            }
        }
    } catch (const std::exception& e) {
        Log::add("==MenuBonuses== ERROR", "nextCheck() failed", e.what());
        // A check that throws counts as not done, so one failure does not stop the steps after it.
        stepDone(step, 0);
    }
}

// Holds one wait at a time; a new one replaces the old. The stored functions may capture `this`
// because the dialog owns them and its update listener goes in `destructor`.
void MenuBonuses::waitForUser(std::function<void()> then) {
    funcOnUsrUpdate = std::move(then);
}

// Slot 0 belongs to the reward, hence the shift by one: step 0 writes slot 1.
void MenuBonuses::stepDone(int step, int value) {
    if (closing_ || isDestroyed()) return;
    arrQuests[static_cast<size_t>(step + 1)] = value;
    updateParts();
    if (step < N_QUESTS - 1) runStep(step + 1);
}

// Closes a pass from the user data. Three ids, as in "11,22,33", finish the task and two do not.
// Slot 0 is read again here because the user data may have changed since the dialog opened.
void MenuBonuses::friendsStepDone() {
    if (closing_ || isDestroyed()) return;
    arrFriendsIds = splitIds(Config::iam ? Config::iam->friendsQuest : "");
    arrQuests[N_QUESTS] = arrFriendsIds.size() >= 3 ? 1 : 0;
    arrQuests[0] = Config::iam ? Config::iam->bonusquests : 0;
    updateParts();
    fillFriendSlots();
    std::weak_ptr<vexel::DisplayNode> weak = shared_from_this();
    hTimer = vexel::Animator::shared().delayCall(
        [weak] {
            if (auto self = std::dynamic_pointer_cast<MenuBonuses>(weak.lock())) self->checkCompleteQuests();
        },
        RECHECK_TIMEOUT);
}

// A part that has not been built yet is passed over; `onNewElementAdded` refreshes again when it
// arrives.
void MenuBonuses::showPart(const std::string& name, bool shown) {
    if (auto holder = part(name)) holder->setVisible(shown);
}

// Derives the look of every listed part from the current state, so it can be called after any
// change. The invite button follows the number of friend ids rather than the task's slot.
void MenuBonuses::updateParts() {
    showPart("BTN_GREEN__1", !done(1));
    showPart("TEXT_VSTUPIVGRUPPU", !done(1));
    showPart("BTN_GREY__1", done(1));
    showPart("BTN_GREEN", arrFriendsIds.size() < 3);
    showPart("TEXT_INVITEFRIENDS", arrFriendsIds.size() < 3);
    showPart("BTN_GREY", arrFriendsIds.size() >= 3);
    showPart(BTN_SET_OK_STATUS_GREEN, onOk() && !done(3));
    showPart("TEXT_STATUS", onOk() && !done(3));
    showPart(BTN_SET_OK_STATUS_GREY, onOk() && done(3));
    const bool rewardShown = state() != 2 && allDone();
    showPart("BTN_PINK", rewardShown);
    showPart("TEXT_TAKE_BONUS", rewardShown);
    const bool all = state() > 0;
    // The marks do not match the tasks one to one: the second needs tasks 2 and 3, the third shows
    // task 4, and the last shows the reward state alone. With tasks 1 and 2 done and state 0, only
    // the first mark is set.
    const bool marks[] = {all || done(1), all || (done(2) && done(3)), all || done(4), all};
    for (int n = 1; n <= N_QUESTS; ++n) {
        auto holder = part("BTN_SELECT__" + std::to_string(n));
        auto clip = holder ? std::dynamic_pointer_cast<vexel::FrameClip>(holder->object()) : nullptr;
        // Frame 1 is the marked look, so a clip with a single frame is left alone.
        if (clip && clip->numFrames() > 1) clip->setCurrentFrame(marks[n - 1] ? 1 : 0);
    }
}

// Fills the slots in id order. With two ids, slots 1 and 2 are selected and slot 3 is emptied; an
// id missing from the friends list still selects its slot but shows the default avatar.
void MenuBonuses::fillFriendSlots() {
    if (closing_ || typeShow == HIDE) return;
    for (int n = 1; n <= 3; ++n) {
        auto holder = part("FRIEND_HELP__" + std::to_string(n));
        auto slot = holder ? std::dynamic_pointer_cast<FriendHelp>(holder->object()) : nullptr;
        if (!slot) continue;
        if (static_cast<size_t>(n) > arrFriendsIds.size()) {
            slot->setSelect(false);
            slot->setEmptyDefaultAvatar();
            continue;
        }
        slot->setSelect(true);
        if (auto user = FriendsAllList::getFriendById(arrFriendsIds[static_cast<size_t>(n - 1)]))
            slot->setData(user);
        else
            slot->setEmptyDefaultAvatar();
    }
}

void MenuBonuses::onNewElementAdded(const std::string& name) {
    auto* box = dialog().get();
    if (name == "JEL_TITLE_SUBSTRATE") {
        TextDialogCreater::setText(box, dialogKey, name, "TEXT_MNUBONUSES_TITLE", "",
                                   TextDialogCreater::JEL_SET_TEXT);
    } else if (name == "TEXT_OK") {
        TextDialogCreater::setText(box, dialogKey, name, "", ScreenSources::text("TEXT_MNUBONUSES_OK"),
                                   TextDialogCreater::SET_THIS);
    } else if (name == "TEXT_PRICE") {
        TextDialogCreater::setText(box, dialogKey, name, "",
                                   GameUtils::formatText000(std::to_string(BalanceData::bonus_quest)),
                                   TextDialogCreater::SET_THIS);
    } else if (name == "TEXT_INVITEFRIENDS") {
        TextDialogCreater::setText(box, dialogKey, name, "", ScreenSources::text("TEXT_PRIGLASI3"),
                                   TextDialogCreater::SET_THIS);
    } else if (name == "TEXT_RASSKAJI" && onOk()) {
        TextDialogCreater::setText(box, dialogKey, name, "", ScreenSources::text("TEXT_RASSKAJI_OK"),
                                   TextDialogCreater::SET_THIS);
    } else if (name.rfind("BTN_GREY", 0) == 0) {
        // The prefix test covers "BTN_GREY" and "BTN_GREY__1" alike; these stand for finished
        // tasks and take no touches.
        if (auto holder = part(name)) holder->setTouchable(false);
    }
    // Gives the part just added the visibility that the current state calls for.
    updateParts();
}

// Names the parts that belong to a button, leaving out those not built yet. Any other button gets
// an empty list.
std::vector<BaseConstructor::NodePtr> MenuBonuses::getTextFieldForAJellyButton(const std::string& name) {
    std::vector<std::string> moving;
    if (name == "BTN_GREEN__1") moving = {"TEXT_VSTUPIVGRUPPU"};
    if (name == "BTN_GREEN")
        moving = {"TEXT_INVITEFRIENDS", "FRIEND_HELP__1", "FRIEND_HELP__2", "FRIEND_HELP__3"};
    if (name == "BTN_PINK") moving = {"TEXT_TAKE_BONUS"};
    std::vector<NodePtr> out;
    for (const auto& p : moving)
        if (auto found = part(p)) out.push_back(found);
    return out;
}

void MenuBonuses::onTouchHeader(const std::string& name) {
    if (closing_) return;
    if (name == "BTN_GREEN__1") {
        if (KroSocApi::api) KroSocApi::api->gotoGroup();
    } else if (name == "BTN_GREEN") {
        // Full screen is left before the invite window is asked for, through the page when a
        // bridge is installed and through the program's own handler otherwise.
        if (auto& bridge = IBonusPageBridge::current())
            bridge->exitFullscreen();
        else
            FullscreenButtonHandler::exitFullscreen();
        if (KroSocApi::api) KroSocApi::api->showInviteWindow();
    } else if (name == BTN_SET_OK_STATUS_GREEN && onOk()) {
        setStatus();
    } else if (name == "BTN_PINK") {
        takeReward();
    } else if (name == "BTN_CLOSE_BODY") {
        closeBonuses();
    }
}

void MenuBonuses::setStatus() {
    auto& bridge = IBonusPageBridge::current();
    if (!bridge) return;
    std::weak_ptr<vexel::DisplayNode> weak = shared_from_this();
    bridge->setStatus(STATUS_TEXT + " (" + okGamePage + ")", [weak](bool) {
        auto self = std::dynamic_pointer_cast<MenuBonuses>(weak.lock());
        if (!self || self->closing_ || self->isDestroyed()) return;
        self->arrQuests[3] = 1;
        if (self->allDone()) {
            // Raising slot 0 before the new pass makes that pass stop at the refresh, which shows
            // the reward button. The user data gets the same value, since `start` reads it when
            // the dialog is next opened.
            self->arrQuests[0] = 1;
            if (Config::iam) Config::iam->bonusquests = 1;
        }
        self->checkCompleteQuests();
    });
}

void MenuBonuses::takeReward() {
    // Only state 1 can be cashed in. Setting 2 straight away hides the button and makes a second
    // tap do nothing.
    if (state() != 1) return;
    arrQuests[0] = 2;
    updateParts();
    Connection::completeBonusQuest();
    auto& animator = vexel::Animator::shared();
    // The post goes even when the dialog has gone meanwhile: the reward is taken.
    animator.delayCall([] { WallPostManager::instance().bonusQuestComplete(); }, 500);
    std::weak_ptr<vexel::DisplayNode> weak = shared_from_this();
    // This call is kept so that `destructor` can cancel it, unlike the post above. If the player
    // closes the dialog first, `closeBonuses` finds `closing_` set and returns.
    rewardCalls_.push_back(animator.delayCall(
        [weak] {
            if (auto self = std::dynamic_pointer_cast<MenuBonuses>(weak.lock())) self->closeBonuses();
        },
        1000));
    if (BtnShopEggs::instance) {
        BtnShopEggs::instance->setVisible(false);
        BtnShopEggs::instance = nullptr;
    }
}

// Accepts just a single finger lifted after a single tap; drags, double taps and several fingers
// leave the dialog open.
void MenuBonuses::validCloseDialog(const vexel::TouchEvent& event) {
    const auto& touches = event.touches();
    if (touches.size() != 1 || touches.front().tapCount != 1 ||
        touches.front().phase != vexel::TouchPhase::Ended)
        return;
    closeBonuses();
}

void MenuBonuses::closeDialog() {
    closeBonuses();
}

// `closing_` is set first, so repeated closes return early and late answers are dropped while the
// dialog hides. The window stack is touched only from the callback given to `hide`, with the
// removal coming before the next dialog is activated.
void MenuBonuses::closeBonuses() {
    if (closing_ || isDestroyed()) return;
    closing_ = true;
    cancel(hTimer);
    funcOnUsrUpdate = nullptr;
    hide([] {
        WindowMonitor::removeStack();
        WindowMonitor::activedialog();
    });
}

// The update listener holds a bare `this`, so it must go before the base class tears the dialog
// down. Delayed calls are cancelled here as well, and a second call returns at once.
void MenuBonuses::destructor() {
    if (isDestroyed()) return;
    userUpdated_.reset();
    funcOnUsrUpdate = nullptr;
    cancel(hTimer);
    for (auto& call : rewardCalls_) cancel(call);
    rewardCalls_.clear();
    BaseVexelDialog::destructor();
}

}  // namespace nestora
