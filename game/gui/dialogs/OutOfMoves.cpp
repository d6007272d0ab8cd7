/*
 * Offers more moves against a countdown and turns the outcome into one event. The countdown is
 * made when the opening has ended; a tick updates the shown time, and running out counts as a
 * refusal. Two independent conditions, the coin shop being open and the application being
 * inactive, hold it back, and resumeCountdown() checks both. Buying and refusing set _isBuy and go
 * through hide(), whose completion announces the result. The goal rows are filled separately, as
 * the layout adds each part.
 */
#include "game/gui/dialogs/OutOfMoves.h"

#include <cmath>
#include <cstdio>

#include "game/config/SoundNames.h"
#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/figures/BalanceData.h"
#include "game/figures/User.h"
#include "game/figures/levels/IGetPercent.h"
#include "game/figures/levels/ISaveEgg.h"
#include "game/gui/ScreenSources.h"
#include "game/gui/dialogs/CoinShopVisit.h"
#include "game/gui/dialogs/LevelGoalParts.h"
#include "game/gui/dialogs/TextDialogCreater.h"
#include "game/mobile/Config.h"
#include "game/net/Connection.h"
#include "game/utils/GameUtils.h"
#include "game/utils/Log.h"
#include "vexel/runtime/Lifecycle.h"

namespace nestora {

namespace {

const std::string BTN_BUY = "BTN_PINK";
const std::string BTN_BUY_2 = "BTN_PINK_2";
const std::string BTN_REFUSE = "BTN_BLUE";
const std::string TEXT_TIMER = "TEXT_TIMER";
// Up to this many missing eggs the row tells how many are missing; above it, the row gives the
// level's total instead.
constexpr int32_t MOST_EGGS_NAMED = 3;

}  // namespace

OutOfMoves::Goal OutOfMoves::firstGoal(const LevelInfo& info) {
    // The level's kind is found by the interfaces it implements, percent before eggs; a level with
    // neither falls through to an empty key.
    if (auto* percent = dynamic_cast<const IGetPercent*>(&info)) {
        const bool met = percent->percent() >= percent->blocksPercent();
        return {met ? "TEXT_SAVE_PETS_5" : "TEXT_YOU_DIDNT_3", std::to_string(percent->blocksPercent()), met};
    }
    if (auto* eggs = dynamic_cast<const ISaveEgg*>(&info)) {
        const int32_t total = eggs->eggsCount();
        if (eggs->eggsSaveCount() >= total)
            return {total == 1 ? "TEXT_SAVE_PETS_4_ONE" : "TEXT_SAVE_PETS_4", std::to_string(total), true};
        // With 5 eggs in all, 3 saved leave 2 missing and give "TEXT_YOU_DIDNT_4" with "2"; 1
        // saved leaves 4, more than the limit, and gives "TEXT_YOU_DIDNT_1" with "5".
        const int32_t missing = total - eggs->eggsSaveCount();
        if (missing <= MOST_EGGS_NAMED)
            return {missing == 1 ? "TEXT_YOU_DIDNT_4_ONE" : "TEXT_YOU_DIDNT_4", std::to_string(missing),
                    false};
        return {"TEXT_YOU_DIDNT_1", std::to_string(total), false};
    }
    return {};
}

OutOfMoves::Goal OutOfMoves::pointsGoal(const LevelInfo& info) {
    const int32_t oneStar = LevelGoalParts::starPoint(info, 2);
    const bool met = info.realPoints >= oneStar;
    return {met ? "TEXT_SAVE_PETS_3" : "TEXT_YOU_DIDNT_2", GameUtils::formatText000(std::to_string(oneStar)),
            met};
}

std::string OutOfMoves::timerText(unsigned seconds) {
    char text[16];
    // Taking the minutes modulo 100 keeps the text at five characters, well inside the buffer: 10
    // gives "00:10", 75 gives "01:15" and 6000 wraps to "00:00".
    std::snprintf(text, sizeof text, "%02u:%02u", (seconds / 60) % 100, seconds % 60);
    return text;
}

OutOfMoves::OutOfMoves(std::shared_ptr<LevelInfo> levelInfo)
    : BaseVexelDialog(KEY, nullptr, true, true), _li(std::move(levelInfo)) {}

void OutOfMoves::start() {
    // The countdown waits for the end of the opening, so the animation does not use up the
    // player's time.
    show(KEY_PAUSE, [this] { onOpened(); });
}

// ----- the countdown

void OutOfMoves::onOpened() {
    if (_isHided || _timer) return;
    opened_ = true;
    makeCountdown();
    auto& life = vexel::Lifecycle::instance();
    active_ = life.active();
    deactivate_ = life.onDeactivate([this] { onDeactivate(); });
    activate_ = life.onActivate([this] { onActivate(); });
    // The timer is made even if the shop is already open or the application inactive; it then
    // stands until resumeCountdown() starts it.
    if (!shopOpen_ && active_) _timer->start();
    ScreenSources::sound(SoundNames::TIMER_1);
}

void OutOfMoves::makeCountdown() {
    _timer = std::make_unique<vexel::Timer>(TICK_MS, static_cast<int32_t>(SECONDS));
    tick_ = _timer->onTick([this] { onTick(); });
    complete_ = _timer->onComplete([this] {
        stopClockStepping();
        refuse();
    });
}

void OutOfMoves::onTick() {
    // The count is unsigned, so going below zero would wrap to a huge number.
    if (_maxCountTime > 0) --_maxCountTime;
    Log::add("[OutOfMoves] " + timerText(_maxCountTime));
    TextDialogCreater::setText(dialog().get(), dialogKey, TEXT_TIMER, "", timerText(_maxCountTime),
                               TextDialogCreater::SET_THIS);
}

void OutOfMoves::pauseCountdown() {
    if (_timer) _timer->stop();
    stopClockStepping();
}

void OutOfMoves::resumeCountdown() {
    // Each reason to wait must be gone, not just the one that has ended: coming back to the
    // foreground with the coin shop still open must not start the countdown.
    if (_isHided || shopOpen_ || !active_) return;
    if (!_timer) {
        if (!opened_) return;
        makeCountdown();
    }
    _timer->start();
    // The clip is stepped only after a visit to the coin shop that ended without a purchase.
    if (clockReturned_) startClockStepping();
}

void OutOfMoves::onDeactivate() {
    active_ = false;
    pauseCountdown();
}

void OutOfMoves::onActivate() {
    active_ = true;
    resumeCountdown();
}

// ----- the clock clip

void OutOfMoves::startClockStepping() {
    stopClockStepping();
    if (!_timerGraphics || _maxCountTime == 0) return;
    const int framesLeft = _timerGraphics->numFrames() - (_timerGraphics->currentFrame() + 1);
    if (framesLeft <= 0) return;
    // Spreads the remaining frames over the remaining time: a clip of 21 frames at frame 0 has 20
    // left, so 6 seconds give 6000 / 20 = 300 ms a step. The checks above keep the divisor
    // positive and the interval from starting at zero time.
    const double every = std::floor(_maxCountTime * TICK_MS / framesLeft);
    _intervalId = std::make_unique<vexel::Timer>(every);
    stepTick_ = _intervalId->onTick([this] { stepClock(); });
    _intervalId->start();
}

void OutOfMoves::stopClockStepping() {
    stepTick_.reset();
    if (_intervalId) _intervalId->stop();
    _intervalId.reset();
}

void OutOfMoves::stepClock() {
    if (!_timerGraphics) return stopClockStepping();
    const int next = _timerGraphics->currentFrame() + 1;
    if (next < _timerGraphics->numFrames()) _timerGraphics->setCurrentFrame(next);
    // Stops as soon as the last frame is shown: with 21 frames that is frame 20, as 20 + 1 reaches
    // 21.
    if (next + 1 >= _timerGraphics->numFrames()) stopClockStepping();
}

// ----- buying and refusing

void OutOfMoves::buy() {
    if (_isHided || shopOpen_ || !Config::iam) return;
    if (Config::iam->hasMoney(BalanceData::moves_price)) return purchase();
    pauseCountdown();
    // Set before the shop opens, so that neither an activation nor a second tap on a buy button
    // gets through while it is up.
    shopOpen_ = true;
    CoinShopVisit::open(shared_from_this(), [this] { afterCoinShop(); });
}

void OutOfMoves::afterCoinShop() {
    // Must be cleared first, since resumeCountdown() refuses to run while it is set.
    shopOpen_ = false;
    if (_isHided || isDestroyed()) return;
    // Enough coins after the visit complete the purchase without another tap.
    if (Config::iam && Config::iam->hasMoney(BalanceData::moves_price)) return purchase();
    _isBuy = false;
    clockReturned_ = true;
    resumeCountdown();
}

void OutOfMoves::purchase() {
    _isBuy = true;
    Connection::buyMoves();
    hide();
}

void OutOfMoves::refuse() {
    _isBuy = false;
    hide();
}

void OutOfMoves::hide(Callback callback) {
    // A second call ends here, and its callback is dropped without being run.
    if (_isHided || isDestroyed()) return;
    _isHided = true;
    if (_timer) _timer->stop();
    stopClockStepping();
    // The completion holds the dialog weakly, so it does not prolong its life; the caller's
    // callback runs even if the dialog is gone, and after the announcement if it is not.
    std::weak_ptr<vexel::DisplayNode> weak = shared_from_this();
    BaseVexelDialog::hide([weak, callback] {
        if (auto self = std::dynamic_pointer_cast<OutOfMoves>(weak.lock())) self->announce();
        if (callback) callback();
    });
}

void OutOfMoves::announce() {
    if (announced_) return;
    // Set before the dispatch, so a listener that leads back here cannot cause a second event.
    announced_ = true;
    Log::add(std::string("[OutOfMoves] buyMovesResult isBuy ") + (_isBuy ? "true" : "false"));
    VexelGlobalEventDispatcher::instance().dispatchEventWith(
        EngineEvents::BUY_MOVES_RESULT, false, vexel::Payload(nlohmann::json{{"isBuy", _isBuy}}));
}

void OutOfMoves::closeDialog() {
    refuse();
}

// The dim background closes nothing: the offer waits for an answer or the end of its time.
void OutOfMoves::validCloseDialog(const vexel::TouchEvent&) {}

// Every part that is not a buy button counts as a refusal, so a new touchable part that should not
// close the offer needs its touch turned off, as the title plate's is.
void OutOfMoves::onTouchHeader(const std::string& partName) {
    if (partName == BTN_BUY || partName == BTN_BUY_2)
        buy();
    else
        refuse();
}

// The buy buttons have no generic press sound and press animation.
bool OutOfMoves::exceptionNamElements(const std::string& partName) {
    return partName == BTN_BUY || partName == BTN_BUY_2 || BaseVexelDialog::exceptionNamElements(partName);
}

// ----- the parts

void OutOfMoves::onNewElementAdded(const std::string& partName) {
    auto* holder = dialog().get();
    if (partName == "JEL_TITLE_SUBSTRATE") {
        TextDialogCreater::setText(holder, dialogKey, partName, "TEXT_YOU_ARE_OUT_OF_MOVES", "",
                                   TextDialogCreater::JEL_SET_TEXT);
        // The plate is a title, not an answer: a tap on it changes nothing.
        setTouchElement(partName, false);
    } else if (partName == TEXT_TIMER) {
        TextDialogCreater::setText(holder, dialogKey, partName, "", timerText(_maxCountTime),
                                   TextDialogCreater::SET_THIS);
    } else if (partName == "TIMER") {
        if (auto p = part(partName))
            _timerGraphics = std::dynamic_pointer_cast<vexel::FrameClip>(p->object());
        if (_timerGraphics) {
            // The clip is held at its first frame; from there only stepClock() advances it.
            _timerGraphics->stop();
            _timerGraphics->setCurrentFrame(0);
        }
    } else if (partName == "TEXT_3_ADD_1") {
        TextDialogCreater::setText(holder, dialogKey, partName, "", std::to_string(BalanceData::moves_price),
                                   TextDialogCreater::SET_THIS);
    } else if (partName == "TEXT_BUY_5MOVES") {
        TextDialogCreater::setText(holder, dialogKey, partName, "", "TEXT_BUY_5MOVES_SOCIAL",
                                   TextDialogCreater::UPDATE);
    } else if (partName == "TEXT_BUY_MORE_MOVES") {
        TextDialogCreater::setText(holder, dialogKey, partName, "", std::to_string(Config::buy_steps_count),
                                   TextDialogCreater::SET_ZERO);
    }
    // The parts above need no level; the goal rows below do, and are left as they are without one.
    if (!_li) return;
    if (partName == "TEXT_TARGET__1") {
        const Goal goal = firstGoal(*_li);
        if (!goal.key.empty())
            TextDialogCreater::setText(holder, dialogKey, partName, goal.key, goal.value,
                                       TextDialogCreater::SET_ZERO_AS);
    } else if (partName == "TEXT_TARGET__2") {
        const Goal goal = pointsGoal(*_li);
        TextDialogCreater::setText(holder, dialogKey, partName, goal.key, goal.value,
                                   TextDialogCreater::SET_ZERO_AS);
    } else if (partName == "TARGET_RED") {
        // The layout's red mark belongs to the first goal and its green one to the points, so a
        // mark is replaced only when the outcome contradicts it.
        if (firstGoal(*_li).met) LevelGoalParts::replaceMark(*this, partName, "TARGET_GREEN");
    } else if (partName == "TARGET_GREEN") {
        if (!pointsGoal(*_li).met) LevelGoalParts::replaceMark(*this, partName, "TARGET_RED");
    } else if (partName == "ICON_TARGET__1") {
        LevelGoalParts::showGoalIcon(*this, partName, *_li);
    } else if (partName == "ICON_TARGET__2") {
        LevelGoalParts::showPointsIcon(*this, partName);
    }
}

void OutOfMoves::destructor() {
    if (!isMustRemove || isDestroyed()) return;
    // The subscriptions capture this, so they are released before the timers and the base are torn
    // down.
    tick_.reset();
    complete_.reset();
    if (_timer) _timer->stop();
    _timer.reset();
    stopClockStepping();
    activate_.reset();
    deactivate_.reset();
    _timerGraphics.reset();
    _li.reset();
    BaseVexelDialog::destructor();
}

}  // namespace nestora
