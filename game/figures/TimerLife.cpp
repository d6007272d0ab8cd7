/*
 * Counts down my_time of the player in `Config::iam` and pushes the life count and the remaining
 * time into two lists of weakly held texts. initTimerText registers texts and starts the ticker;
 * update then stops the timer at full lives and starts it again once a life is missing. A life
 * change announced from elsewhere reaches the texts through the subscription made in startTimer.
 * The player may be absent, in which case ticks and writes do nothing.
 */
#include "game/figures/TimerLife.h"

#include <algorithm>

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/figures/User.h"
#include "game/mobile/Config.h"
#include "game/utils/GameUtils.h"
#include "vexel/runtime/Clock.h"
#include "vexel/runtime/TestReset.h"
#include "vexel/runtime/Timer.h"

namespace nestora {

namespace {

using TextList = std::vector<LifeTextRef>;

/// Writes into every live text and drops the ones whose owner is gone.
void writeAll(TextList& list, const std::string& text) {
    // Dead texts are dropped here, at writing time, so a list nobody writes to keeps them.
    list.erase(std::remove_if(list.begin(), list.end(), [](const LifeTextRef& t) { return t.expired(); }),
               list.end());
    const TextList copy = list;  // a text may withdraw itself while written
    for (const auto& t : copy) t.write(text);
}

// Identity goes by owner, so two references to one label count as the same text and it is written
// once per round.
void addUnique(TextList& list, const LifeTextRef& text) {
    for (const auto& t : list)
        if (t.sameAs(text)) return;
    list.push_back(text);
}

void removeFrom(TextList& list, const LifeTextRef& text) {
    list.erase(std::remove_if(list.begin(), list.end(), [&](const LifeTextRef& t) { return t.sameAs(text); }),
               list.end());
}

}  // namespace

void TimerLife::initTimerText(const LifeTextRef& lifeText, const LifeTextRef& timeText) {
    if (!lifeText.empty()) {
        if (!lifeTexts_) lifeTexts_ = std::make_unique<TextList>();
        addUnique(*lifeTexts_, lifeText);
    }
    if (!timeText.empty()) {
        if (!timeTexts_) timeTexts_ = std::make_unique<TextList>();
        addUnique(*timeTexts_, timeText);
    }
    writeLives();
    update();
    startTimer();
}

void TimerLife::deleteTimeText(const LifeTextRef& timeText) {
    if (timeTexts_) removeFrom(*timeTexts_, timeText);
}

void TimerLife::deleteLifeText(const LifeTextRef& lifeText) {
    if (lifeTexts_) removeFrom(*lifeTexts_, lifeText);
}

void TimerLife::startTimer() {
    // A stopped ticker also counts as present; update is what sets it running again.
    if (timer_) return;
    timer_ = std::make_unique<vexel::Timer>(1000, 0);
    tickSub_ = timer_->onTick([] { tick(); });
    timer_->start();
    // Fills the texts without waiting for the first second, at the cost of one second of the
    // countdown.
    tick();
    livesSub_ = VexelGlobalEventDispatcher::instance().addEventListener(EngineEvents::CHANGE_LIFES_COUNT,
                                                                        [](const GameEvent&) {
                                                                            update();
                                                                            writeLives();
                                                                        });
    update();
}

void TimerLife::tick() {
    User* u = Config::iam.get();
    if (!u) return;
    if (u->life() < u->max_life) {
        u->my_time -= 1;
        // Zero is still shown for a second and the life comes below it: from my_time 2, on the
        // third tick. The countdown is refilled before setLife, whose event makes the texts show
        // it.
        if (u->my_time < 0) {
            u->my_time = u->time_regeneration();
            u->setLife(u->life() + 1);
            // Offline, life_time has to mark the start of the new countdown, or the next load
            // would count this life again.
            if (!Config::isOnline()) u->updateMobileTime();
        }
        writeLives();
    }
    update();
}

void TimerLife::update() {
    User* u = Config::iam.get();
    if (!u) return;
    if (u->life() < u->max_life) {
        if (timer_ && !timer_->running()) timer_->start();
        writeTimes();
    } else {
        // At full lives the timer is stopped but kept, and the time texts are left as they are.
        if (timer_ && timer_->running()) timer_->stop();
        writeLives();
    }
}

void TimerLife::writeLives() {
    if (!lifeTexts_ || !Config::iam) return;
    writeAll(*lifeTexts_, std::to_string(Config::iam->life()));
}

void TimerLife::writeTimes() {
    if (!timeTexts_ || !Config::iam) return;
    writeAll(*timeTexts_, GameUtils::getTextTime(Config::iam->my_time));
}

void TimerLife::pause() {
    // The subscription is released before the timer it listens to.
    tickSub_.reset();
    timer_.reset();
}

void TimerLife::stopTimer() {
    pause();
    lifeTexts_.reset();
    timeTexts_.reset();
    livesSub_.reset();
}

void TimerLife::updateAfetSleep() {
    User* u = Config::iam.get();
    if (u && Config::timeDeactivation != 0 && u->life() < u->max_life) {
        int64_t remaining = u->my_time;
        // timeDeactivation is subtracted from epoch seconds, so it must be in seconds too; 0 skips
        // the catch-up.
        int64_t elapsed = vexel::clock().epochMs() / 1000 - Config::timeDeactivation;
        bool gained = false;
        while (u->life() < u->max_life) {
            const int64_t previous = remaining;
            // The sleep first uses up the running countdown, then full periods. With 100 s left, a
            // period of 300 s and 450 s asleep, two lives are added and 250 s remain.
            remaining -= elapsed;
            if (remaining > 0) break;
            remaining = u->time_regeneration();
            elapsed -= previous;
            u->setLife(u->life() + 1);
            gained = true;
        }
        // When the cap ends the loop, this is a full period, ready for the next life spent.
        u->my_time = static_cast<int32_t>(remaining);
        // Offline the record keeps the countdown (as the ticker does), so a later start does
        // not count these lives again.
        if (gained && !Config::isOnline() && u->life() < u->max_life)
            u->noteCountdownStart(u->time_regeneration());
    }
    // Reached without any catch-up too, so a ticker dropped by pause comes back after every
    // wake-up.
    if (lifeTexts_ && !lifeTexts_->empty()) startTimer();
}

bool TimerLife::hasTicker() {
    return static_cast<bool>(timer_);
}
bool TimerLife::tickerRunning() {
    return timer_ && timer_->running();
}

void TimerLife::resetForTests() {
    stopTimer();
}

namespace {
const vexel::TestReset resetsTimerLife{vexel::ResetStage::Services, &TimerLife::resetForTests};
}  // namespace

}  // namespace nestora
