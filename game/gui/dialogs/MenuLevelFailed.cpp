/*
 * Presents a lost level through the shared window queue, reports the loss to the statistics and
 * offers another attempt. start() queues the dialog and sends the reports, while
 * onNewElementAdded() fills the layout part by part as the parts arrive. The player leaves through
 * closeDialog(), or through replay(), which goes on to initGame() when there is a life and
 * otherwise lets the no-lives dialog go first. closing_ is shared by both ways out, so one closing
 * runs and the callback is called once.
 */
#include "game/gui/dialogs/MenuLevelFailed.h"

#include <algorithm>
#include <cmath>

#include "game/config/SoundNames.h"
#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/figures/User.h"
#include "game/figures/levels/IGetPercent.h"
#include "game/figures/levels/ISaveEgg.h"
#include "game/gui/DisplayManager.h"
#include "game/gui/ScreenSources.h"
#include "game/gui/dialogs/LevelGoalParts.h"
#include "game/gui/dialogs/TextDialogCreater.h"
#include "game/gui/utils/WindowMonitor.h"
#include "game/mobile/Config.h"
#include "game/statistics/KroStatistics.h"
#include "game/statistics/MobileStats.h"
#include "game/utils/GameUtils.h"

namespace nestora {

namespace {

// Rounds to the nearest whole percent with halves going up, and caps the result: 0.666 gives 67
// and 1.2 gives 100.
int32_t wholePercent(double share) {
    return static_cast<int32_t>(std::min(100.0, std::floor(share * 100 + 0.5)));
}

}  // namespace

MenuLevelFailed::MenuLevelFailed(std::shared_ptr<LevelInfo> info, DialogData::Callback cb)
    : BaseVexelDialog("MENU_LEVEL_FAILED", nullptr, true, true),
      levelInfo(std::move(info)),
      callback(std::move(cb)) {
    // The level's own numbers count only when both are positive; otherwise the last played pair
    // from Config is used. With neither source, location and level stay 0.
    if (levelInfo && levelInfo->location > 0 && levelInfo->level > 0) {
        location = levelInfo->location;
        level = levelInfo->level;
    } else if (Config::iam) {
        location = Config::iam->lastLocaton();
        level = Config::iam->lastLevl();
    }
}

int32_t MenuLevelFailed::completionPercent(const LevelInfo& info) {
    // A level without a one-star threshold (bad level data) counts its score as complete
    // rather than dividing by zero.
    const int32_t threshold = LevelGoalParts::starPoint(info, 2);
    const double scoreShare =
        threshold <= 0 ? 1.0 : std::min(static_cast<double>(info.realPoints) / threshold, 1.0);
    double goalShare = 0;
    // The first kind of goal with a positive total decides the share, which also keeps the
    // divisions away from zero. A level of neither kind keeps a goal share of 0, so it reports 50
    // percent at most.
    if (auto* percent = dynamic_cast<const IGetPercent*>(&info); percent && percent->blocksPercent() > 0)
        goalShare = percent->percent() / percent->blocksPercent();
    else if (auto* eggs = dynamic_cast<const ISaveEgg*>(&info); eggs && eggs->eggsCount() > 0)
        goalShare = static_cast<double>(eggs->eggsSaveCount()) / eggs->eggsCount();
    // Each share is rounded before the mean is taken, and the mean rounds halves up: 75 and 50 add
    // up to 125, and 62.5 becomes 63.
    const int32_t sum = wholePercent(scoreShare) + wholePercent(goalShare);
    return static_cast<int32_t>(std::floor(sum / 2.0 + 0.5));
}

void MenuLevelFailed::start() {
    // The dialog must already be owned by a shared_ptr here, because queueShow() calls
    // shared_from_this(). Its entry is added before activedialog() so that the call finds it in
    // the queue.
    queueShow();
    WindowMonitor::activedialog();
    ScreenSources::soundPausingMusic(SoundNames::FAIL_MELODY);
    const int32_t mapLevel = levelInfo ? levelInfo->mapLvl() : 0;
    // Missing level info also gives 0, so this return protects the dereferences of levelInfo below
    // as well as skipping the reports.
    if (mapLevel <= 0) return;
    const int32_t percent = completionPercent(*levelInfo);
    KroStatistics::trackMission(KroStatistics::MISSION_TYPE_FAILED, mapLevel, percent);
    MobileStats::trackEndMission(KroStatistics::MISSION_TYPE_FAILED, mapLevel, levelInfo->smart,
                                 levelInfo->type, percent);
}

void MenuLevelFailed::queueShow() {
    auto self = std::static_pointer_cast<BaseConstructor>(shared_from_this());
    std::weak_ptr<BaseConstructor> weak = self;
    // The action holds a weak pointer and checks closing_, so an entry reached late neither
    // touches a dialog that has gone nor reopens one that is closing.
    WindowMonitor::addStack(self, [weak] {
        if (auto dialog = std::dynamic_pointer_cast<MenuLevelFailed>(weak.lock()))
            if (!dialog->closing_) dialog->show(KEY_PAUSE);
    });
}

// Both the points text and the points mark take their target from here, so they agree with each
// other. Without level info the target is 0.
int32_t MenuLevelFailed::scoreTarget() const {
    return levelInfo ? LevelGoalParts::starPoint(*levelInfo, GameUtils::getTargetForLevel(location, level))
                     : 0;
}

void MenuLevelFailed::closeDialog() {
    if (closing_ || isDestroyed()) return;
    closing_ = true;
    WindowMonitor::removeStack();
    // The callback is copied into the closing action, which therefore does not need the dialog's
    // fields once hiding has ended.
    auto cb = callback;
    hide([cb] {
        if (cb) cb("");
    });
}

void MenuLevelFailed::onTouchHeader(const std::string& partName) {
    if (partName == "BTN_CLOSE_BODY")
        closeDialog();
    else if (partName == "BTN_PINK")
        replay();
}

void MenuLevelFailed::replay() {
    if (closing_) return;
    Config::isReplay = true;
    WindowMonitor::removeStack();
    if (Config::iam && Config::iam->life() > 0) {
        initGame();
        return;
    }
    auto self = std::static_pointer_cast<BaseConstructor>(shared_from_this());
    std::weak_ptr<BaseConstructor> weak = self;
    // This entry only bridges the gap: when its turn comes it takes itself off, opens the no-lives
    // dialog and then queues this dialog again. Swapping the last two steps would put this dialog
    // ahead of the no-lives one.
    WindowMonitor::addStack(self, [weak] {
        WindowMonitor::removeStack();
        DisplayManager::openDialog(DisplayManager::SHOW_NO_MORE_LIVES);
        if (auto dialog = std::dynamic_pointer_cast<MenuLevelFailed>(weak.lock())) dialog->queueShow();
    });
    // The queue is stepped on only after this dialog is out of sight, so the two dialogs do not
    // overlap.
    not_visible([] { WindowMonitor::activedialog(); });
}

void MenuLevelFailed::initGame() {
    if (closing_ || isDestroyed()) return;
    closing_ = true;
    // Set here as well as in replay(), because initGame() is also entered from outside:
    // MenuNoLives calls it on the waiting IStartGame dialog after lives are bought.
    Config::isReplay = true;
    const int32_t loc = location, lvl = level;
    auto cb = callback;
    hide([loc, lvl, cb] {
        DisplayManager::SHOW_MAP_ON_PLAY_WINDOW_DESTROYED = false;
        // The listener outlives the dialog: the teardown ends after the dialog has gone.
        auto token = std::make_shared<vexel::Subscription>();
        *token = VexelGlobalEventDispatcher::instance().addEventListener(
            EngineEvents::PLAY_WINDOW_DESTROYED, [loc, lvl, token](const GameEvent&) {
                auto keep = token;
                // Dropping the subscription on the first event makes the listener one-shot, so the
                // teardown of a later level does not start this one again.
                keep->reset();
                DisplayManager::getInstance().addPlayWindow(loc, lvl);
            });
        // Runs after the listener is in place, so a teardown begun by the callback cannot finish
        // unnoticed.
        if (cb) cb("");
    });
}

void MenuLevelFailed::onNewElementAdded(const std::string& partName) {
    if (!levelInfo) return;
    if (partName == "TEXT_SCORE_4") {
        TextDialogCreater::setText(dialog().get(), dialogKey, partName, "",
                                   GameUtils::formatText000(std::to_string(levelInfo->realPoints)),
                                   TextDialogCreater::SET_ZERO);
    } else if (partName == "JEL_TITLE_SUBSTRATE") {
        TextDialogCreater::setText(dialog().get(), dialogKey, partName, "TEXT_LEVEL_FAILED_NUM",
                                   std::to_string(levelInfo->mapLvl()), TextDialogCreater::JEL_SET_TEXT);
    } else if (partName == "ICON_TARGET__1") {
        LevelGoalParts::showGoalIcon(*this, partName, *levelInfo);
    } else if (partName == "ICON_TARGET__2") {
        LevelGoalParts::showPointsIcon(*this, partName);
    } else if (partName == "TEXT_TARGET__1") {
        LevelGoalParts::fillGoalText(*this, partName, *levelInfo);
    } else if (partName == "TEXT_TARGET__2") {
        LevelGoalParts::fillPointsText(*this, partName, scoreTarget());
    } else if (partName == "TARGET_GREEN") {
        // The points mark starts green and turns red only below the target: 900 of 1000 is red,
        // exactly 1000 stays green. The goal mark below works the other way round, starting red.
        if (levelInfo->realPoints < scoreTarget()) LevelGoalParts::replaceMark(*this, partName, "TARGET_RED");
    } else if (partName == "TARGET_RED") {
        if (LevelGoalParts::goalMet(*levelInfo)) LevelGoalParts::replaceMark(*this, partName, "TARGET_GREEN");
    }
}

void MenuLevelFailed::login() {
    BaseVexelDialog::login();
    if (closing_) return;
    // Set only when this login is what closes the dialog; one already on its way out leaves the
    // flag alone.
    Config::isMenuFailConnected = true;
    closeDialog();
}

}  // namespace nestora
