#pragma once
// The one-second lives ticker and the texts it keeps current.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "vexel/events/Subscription.h"
#include "vexel/runtime/Timer.h"

namespace nestora {

/// A text whose content the ticker replaces (a label of a lives panel, a countdown), for
/// texts that are not display labels.
class LifeText {
public:
    virtual ~LifeText() = default;
    virtual void setText(const std::string& text) = 0;
};

/// A weak reference to any text with setText (a display label, a LifeText): the ticker never
/// keeps a label alive, and one whose owner is gone is dropped.
class LifeTextRef {
public:
    LifeTextRef() = default;
    LifeTextRef(std::nullptr_t) {}  // NOLINT: "no text" reads as nullptr at the call
    template <class T>
    LifeTextRef(const std::shared_ptr<T>& text)  // NOLINT: implicit on purpose
        : owner_(text), set_([w = std::weak_ptr<T>(text)](const std::string& s) {
              if (auto t = w.lock()) t->setText(s);
          }) {}

    bool empty() const { return !set_; }
    bool expired() const { return owner_.expired(); }
    bool sameAs(const LifeTextRef& o) const {
        return !owner_.owner_before(o.owner_) && !o.owner_.owner_before(owner_);
    }
    void write(const std::string& s) const {
        if (set_ && !owner_.expired()) set_(s);
    }

private:
    std::weak_ptr<void> owner_;
    std::function<void(const std::string&)> set_;
};

/// Counts the current player's countdown to the next life down once a second while lives are
/// below the cap, adds the life when it runs out, and writes the life count and the countdown
/// into the registered texts. Texts are held weakly: a text whose owner is gone is dropped.
class TimerLife {
public:
    TimerLife() = delete;

    /// Either text may be nullptr.
    static void initTimerText(const LifeTextRef& lifeText, const LifeTextRef& timeText);
    static void deleteTimeText(const LifeTextRef& timeText);
    /// Withdraws a life-count text (a panel going away before its texts do).
    static void deleteLifeText(const LifeTextRef& lifeText);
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
    static inline std::unique_ptr<std::vector<LifeTextRef>> lifeTexts_;
    static inline std::unique_ptr<std::vector<LifeTextRef>> timeTexts_;
};

}  // namespace nestora
