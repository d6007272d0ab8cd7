/*
 * Shows the result of a won level, reports the win, then hands over to a chain of follow-up
 * dialogs. start() plays the dialog in and sends the reports, while parts are filled from
 * levelInfo as they are built. The close buttons and a finished share both end in hide(), which
 * moves the level callback into a FollowUp. The chain goes through the booster unlock, the
 * discount and the passed friend in that order, moving on at once or from the callback of the
 * dialog it opened.
 */
#include "game/gui/dialogs/MenuWon.h"

#include "game/config/SoundNames.h"
#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/figures/User.h"
#include "game/figures/UserBoosters.h"
#include "game/gui/DisplayManager.h"
#include "game/gui/ScreenSources.h"
#include "game/gui/dialogs/LevelGoalParts.h"
#include "game/gui/dialogs/MenuGiveDiscount.h"
#include "game/gui/dialogs/TextDialogCreater.h"
#include "game/gui/dialogs/elements/Salute.h"
#include "game/gui/dialogs/elements/StarsAnimationWon.h"
#include "game/gui/utils/WindowMonitor.h"
#include "game/managers/QuestManager.h"
#include "game/managers/RateBoxApp.h"
#include "game/mobile/Config.h"
#include "game/net/Connection.h"
#include "game/net/socialapi/Managers/WallPostManager.h"
#include "game/statistics/KroStatistics.h"
#include "game/statistics/MobileStats.h"
#include "game/utils/DeviceInfo.h"
#include "game/utils/GameUtils.h"
#include "game/utils/Log.h"

namespace nestora {

namespace {

/// The steps after the won dialog has hidden; they outlive the dialog, so they hold copies.
struct FollowUp : std::enable_shared_from_this<FollowUp> {
    int32_t wonMapLevel = 0;
    // Moved on by the last step, so it is handed over once: either to the passed-friend dialog or
    // to a direct call.
    DialogData::Callback levelCallback;

    void boosterUnlock() {
        // The dialog record's callback holds this pointer, which keeps the chain alive until that
        // dialog calls back; the completed hide no longer has to.
        auto self = shared_from_this();
        auto* user = Config::iam.get();
        const auto booster =
            user ? UserBoosters::getUnlockedBooster(user->loc(), user->level()) : std::nullopt;
        if (!booster) return discount();
        // Granted before the replay test below, so the booster is requested even when its notice
        // is skipped.
        Connection::openFreeBooster(std::to_string(UserBoosters::getBoosterIdByName(*booster)));
        // Tells a first win from a replay. A first win of level 7 moves the player to 8, and 8 - 1
        // > 7 is false, so the notice opens. A replay of level 3 by the same player gives 7 > 3
        // and goes straight to the discount.
        if (user->currentLvl() - 1 > wonMapLevel) return discount();
        auto record = std::make_shared<DialogData>();
        record->boosterName = *booster;
        record->callback = [self](const std::string&) { self->discount(); };
        DisplayManager::openDialog(DisplayManager::SHOW_UNLOCK_BOOSTER, record);
    }

    void discount() {
        auto self = shared_from_this();
        if (!Config::longTimeNotBuy || Config::firstLoad || !Config::firstLoadToday ||
            MenuGiveDiscount::shownInThisSession)
            return passedFriend();
        auto record = std::make_shared<DialogData>();
        record->callback = [self](const std::string&) {
            // Marked when the offer calls back, not when it opens; later wins in this session then
            // skip it.
            MenuGiveDiscount::shownInThisSession = true;
            self->passedFriend();
        };
        DisplayManager::openDialog(DisplayManager::SHOW_LONG_TIME_NOT_BUY, record);
    }

    void passedFriend() {
        auto* user = Config::iam.get();
        // The friend's name was stored by the MenuWon constructor. A player on level 5 still skips
        // this dialog, and one on level 6 can get it.
        if (user && !user->lastLevelPassedFriend.empty() && user->currentLvl() > 5) {
            auto record = std::make_shared<DialogData>();
            record->callback = std::move(levelCallback);
            levelCallback = nullptr;
            DisplayManager::openDialog(DisplayManager::SHOW_PASSED_FRIEND_SCORE, record);
            return;
        }
        // The step is removed before the callback runs, so a step queued by the callback is not
        // the one taken off.
        WindowMonitor::removeStack();
        auto once = std::move(levelCallback);
        levelCallback = nullptr;
        if (once) once("");
    }
};

}  // namespace

MenuWon::MenuWon(std::shared_ptr<LevelInfo> info, DialogData::Callback cb, int32_t starCount,
                 std::string passed, bool rewarded)
    : BaseVexelDialog("MENU_WON", nullptr, true, true),
      levelInfo(std::move(info)),
      callback(std::move(cb)),
      stars(starCount),
      passedFriend(std::move(passed)),
      reward(rewarded) {
    // Written even when no friend was passed, so that a name left by an earlier win does not open
    // the passed-friend dialog.
    if (Config::iam) Config::iam->lastLevelPassedFriend = passedFriend;
    Log::add("MenuWon stars", stars);
}

void MenuWon::start() {
    show(KEY_PAUSE, [this] { showed(); });
    ScreenSources::soundPausingMusic(SoundNames::WIN_MELODY);
    reportWin();
}

void MenuWon::reportWin() {
    const int32_t mapLevel = levelInfo ? levelInfo->mapLvl() : 0;
    // A missing level record also ends here, because it gives 0; the direct uses of levelInfo
    // below rely on that.
    if (mapLevel <= 0) return;
    const int32_t current = Config::iam ? Config::iam->currentLvl() : 0;
    // The frontier level: the win has just moved the player one level on.
    const bool frontier = mapLevel == current - 1;
    if (Config::isOnline()) {
        KroStatistics::trackMission(KroStatistics::MISSION_TYPE_WON, mapLevel, -1);
        // current is the level just reached, one above the level won: a first win of level 4
        // reports 5, and a first win of level 15 gives 16 and reports nothing.
        if (frontier && current >= 1 && current <= 15)
            KroStatistics::trackCustom(KroStatistics::customTutorLevelComplete(current));
    }
    MobileStats::trackEndMission(KroStatistics::MISSION_TYPE_WON, mapLevel, levelInfo->smart,
                                 levelInfo->type);
    if (frontier) {
        MobileStats::trackADX("LevelUp", std::to_string(mapLevel));
        // Reaching level 9 means that level 8 has just been won for the first time; replays never
        // get here.
        if (current == 9) MobileStats::trackADX("TutorFinish", "1");
    }
    RateBoxApp::incrementEventCounter();
}

void MenuWon::showed() {
    if (isDestroyed()) return;
    // The salute needs all three stars and a device not rated low; the test of salute_ keeps a
    // repeated call from adding another.
    if (stars == 3 && !salute_ && !DeviceInfo::instance().isLowDevice()) {
        salute_ = std::make_shared<Salute>(Salute::DEFAULT_BURSTS);
        addChild(salute_);
        salute_->start();
    }
    QuestManager::instance().refreshUserScore();
}

void MenuWon::closeDialog() {
    if (hiding_ || isDestroyed()) return;
    // Only the close buttons send this event: a share calls hide() directly and skips it. A share
    // also sets hiding_, so these buttons do nothing while its post is pending.
    VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::MENU_WON_CLOSE);
    hide();
}

void MenuWon::hide(Callback completion) {
    // Tests typeShow and not hiding_, because share() has already set hiding_ by the time its
    // callback comes here.
    if (typeShow == HIDE || isDestroyed()) return;
    hiding_ = true;
    Config::MAP_MOVE = true;
    auto chain = std::make_shared<FollowUp>();
    chain->wonMapLevel = levelInfo ? levelInfo->mapLvl() : 0;
    chain->levelCallback = std::move(callback);
    callback = nullptr;
    BaseVexelDialog::hide([chain, completion] {
        // completion runs once the first follow-up step has been started, not when the whole chain
        // is done.
        chain->boosterUnlock();
        if (completion) completion();
    });
}

void MenuWon::share() {
    if (hiding_) return;
    hiding_ = true;
    // The post or the notice may call back after the dialog has gone, and then nothing is hidden.
    std::weak_ptr<vexel::DisplayNode> weak = shared_from_this();
    auto hideLater = [weak] {
        if (auto self = std::dynamic_pointer_cast<MenuWon>(weak.lock())) self->hide();
    };
    if (GameUtils::isInternet()) {
        WallPostManager::instance().levelComplete(levelInfo ? levelInfo->mapLvl() : 0, stars,
                                                  levelInfo ? levelInfo->realPoints : 0, hideLater);
        return;
    }
    auto record = std::make_shared<DialogData>();
    record->callback = [hideLater](const std::string&) { hideLater(); };
    DisplayManager::openDialog(DisplayManager::SHOW_NOT_CONNECT, record);
}

void MenuWon::onTouchHeader(const std::string& partName) {
    if (partName == "BTN_CLOSE_BODY" || partName == "BTN_BLUE")
        closeDialog();
    else if (partName == "BTN_PINK")
        share();
}

bool MenuWon::elementIsEnabledToAdd(const std::string& partName) {
    if (partName == "BIRD_BONUS") return Config::hasBonusForBestResult;
    // The invitation to connect makes sense only offline and before a login on this dialog;
    // login() hides one that is already built.
    if (partName == "TEXT_CONNECT_AND_SHARE") return !Config::isOnline() && !loggedIn_;
    return true;
}

void MenuWon::onNewElementAdded(const std::string& partName) {
    // The parts filled below take their values from the level record; without it they keep what
    // the layout gave them.
    if (!levelInfo) return;
    const int32_t target = LevelGoalParts::starPoint(*levelInfo, index);
    if (partName == "TEXT_SCORE_1") {
        TextDialogCreater::setText(dialog().get(), dialogKey, partName, "",
                                   GameUtils::formatText000(std::to_string(levelInfo->realPoints)),
                                   TextDialogCreater::SET_ZERO);
    } else if (partName == "JEL_TITLE_SUBSTRATE") {
        TextDialogCreater::setText(dialog().get(), dialogKey, partName, "TEXT_LEV_COMPLETED",
                                   std::to_string(levelInfo->mapLvl()), TextDialogCreater::JEL_SET_TEXT);
    } else if (partName == "ICON_TARGET__2") {
        LevelGoalParts::showPointsIcon(*this, partName);
    } else if (partName == "TEXT_TARGET__2") {
        LevelGoalParts::fillPointsText(*this, partName, target);
    } else if (partName == "ICON_TARGET__1") {
        LevelGoalParts::showGoalIcon(*this, partName, *levelInfo);
    } else if (partName == "TEXT_TARGET__1") {
        LevelGoalParts::fillGoalText(*this, partName, *levelInfo);
    } else if (partName == "TARGET_GREEN") {
        // Reaching the target exactly keeps the green mark: with a target of 5000, a score of 5000
        // stays green and 4999 turns red.
        if (levelInfo->realPoints < target) LevelGoalParts::replaceMark(*this, partName, "TARGET_RED");
    } else if (partName == "STARS_ANIMATION_WON") {
        if (auto part = this->part(partName))
            if (auto animation = std::dynamic_pointer_cast<StarsAnimationWon>(part->object()))
                animation->setStars(stars);
    }
}

void MenuWon::placeButtons(bool withShare) {
    // The centre is the body's: the landscape layout draws the body left of the dialog's origin.
    const auto body = part("MENU_WON_BODY");
    const double centre = body ? body->x() : 0;
    for (const char* name : {"BTN_BLUE", "TEXT_CONTINUE"})
        if (auto p = part(name)) p->setX(centre + (withShare ? CONTINUE_X_WITH_SHARE : 0));
    for (const char* name : {"BTN_PINK", "TEXT_SHARE_1"})
        if (auto p = part(name)) p->setVisible(withShare);
}

void MenuWon::tick() {
    BaseVexelDialog::tick();
    if (isDestroyed()) return;
    // A login takes precedence over the connection test, so the share button stays once the player
    // has logged in. Online without a login, neither branch runs and the buttons keep their last
    // placement.
    if (loggedIn_)
        placeButtons(true);
    else if (!GameUtils::valShowIfOnlneInternet())
        placeButtons(false);
}

void MenuWon::login() {
    // Set before the rest, so an invitation part that is built later is refused by
    // elementIsEnabledToAdd().
    loggedIn_ = true;
    placeButtons(true);
    if (auto p = part("TEXT_CONNECT_AND_SHARE")) p->setVisible(false);
    BaseVexelDialog::login();
}

void MenuWon::destructor() {
    if (!isMustRemove || isDestroyed()) return;
    // The salute is moved out first, so the member is already empty while the salute is torn down
    // ahead of the base.
    if (auto salute = std::move(salute_)) salute->destructor();
    BaseVexelDialog::destructor();
}

}  // namespace nestora
