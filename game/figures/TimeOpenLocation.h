#pragma once
// The countdown to the time-based opening of the next location.

#include <cstdint>
#include <memory>

#include "game/figures/TimerLife.h"

namespace nestora {

/// Never holds a pending countdown here: nothing gives it an opening date, so a start
/// announces "timerOpenLocationFinish" at once and the next location opens by time.
class TimeOpenLocation {
public:
    TimeOpenLocation() = delete;
    static inline int32_t countIteraton = -100;
    static void startTimerOpenLocation();
    static void setTextFiledTimer(const LifeTextRef& text) { text_ = text; }
    static void removetextField() { text_ = LifeTextRef(); }
    static bool running() { return false; }
    static bool hasText() { return !text_.empty() && !text_.expired(); }
    static void resetForTests();

private:
    static inline LifeTextRef text_;
};

}  // namespace nestora
