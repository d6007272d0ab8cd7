#pragma once
// The idle hint: a removable group marked after a while without a move.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "vexel/events/Subscription.h"

namespace nestora {

class WaitingTimer;

/// After 5000 ms without "clickUser" it picks a removable group at random and sends
/// "highlightBlocks" (once, even with an empty group); the next move ("fieldAction") takes
/// the hint away and the wait begins again. Gone on "looseGameEnd" and with the field.
class BlocksHighlighter final {
public:
    BlocksHighlighter() = delete;
    static void init();
    /// Stops waiting; the next "fieldAction" restarts the wait.
    static void pause();
    static void go();
    static void removeHighlight();
    static void destroy();
    static bool isHighlight() { return isHighlight_; }
    static bool isHighlightedBlock(int32_t cell);
    /// Whether a wait or a shown hint exists (the timer is there).
    static bool running() { return static_cast<bool>(waitingTimer_); }
    static void resetForTests() { destroy(); }

private:
    static void onWaitEnded();
    static void onFieldAction();
    static std::vector<int32_t> chooseGroup();

    static inline std::shared_ptr<WaitingTimer> waitingTimer_;
    static inline bool isHighlight_ = false;
    static inline std::optional<std::vector<int32_t>> blocksList_;
    static inline vexel::Subscription gameEnd_, fieldAction_, complete_;
};

}  // namespace nestora
