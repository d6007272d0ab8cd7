#pragma once
// The one-second lives ticker and the texts it keeps current.

#include <memory>
#include <string>
#include <vector>

#include "vexel/events/Subscription.h"
#include "vexel/runtime/Timer.h"

namespace nestora {

/// A text whose content the ticker replaces (a label of a lives panel, a countdown).
class LifeText {
public:
    virtual ~LifeText() = default;
    virtual void setText(const std::string& text) = 0;
};

/// Counts the current player's countdown to the next life down once a second while lives are
/// below the cap, adds the life when it runs out, and writes the life count and the countdown
/// into the registered texts. Texts are held weakly: a text whose owner is gone is dropped.
class TimerLife {
public:
    TimerLife() = delete;

    static void initTimerText(const std::shared_ptr<LifeText>& lifeText, const std::shared_ptr<LifeText>& timeText);
    static void deleteTimeText(const std::shared_ptr<LifeText>& timeText);
    /// Withdraws a life-count text (a panel going away before its texts do).
    static void deleteLifeText(const std::shared_ptr<LifeText>& lifeText);
    /// Stops and drops the ticker; registrations stay.
    static void pause();
    /// Stops and drops the ticker, drops both lists and stops listening for life changes.
    static void stopTimer();
    /// Catch-up after the application slept, then restarts the ticker when life texts exist.
    static void updateAfetSleep();

    static bool hasTicker();
    static bool tickerRunning();
    static void resetForTests();

private:
    static void startTimer();
    static void tick();
    static void update();
    static void writeLives();
    static void writeTimes();

    static inline std::unique_ptr<vexel::Timer> timer_;
    static inline vexel::Subscription tickSub_;
    static inline vexel::Subscription livesSub_;
    static inline std::unique_ptr<std::vector<std::weak_ptr<LifeText>>> lifeTexts_;
    static inline std::unique_ptr<std::vector<std::weak_ptr<LifeText>>> timeTexts_;
};

}  // namespace nestora
