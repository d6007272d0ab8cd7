#pragma once
// The offer of more moves when a move-limited level has run out of them.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/figures/levels/LevelInfo.h"
#include "game/gui/dialogs/BaseVexelDialog.h"
#include "vexel/display/FrameClip.h"
#include "vexel/events/Subscription.h"
#include "vexel/runtime/Timer.h"

namespace nestora {

/// The out-of-moves offer ("MENU_YOU_ARE_OUT_OF_MOVES"): how far the player got towards each
/// goal and `Config::buy_steps_count` moves for `BalanceData::moves_price` coins under a
/// ten-second countdown. Opened by the dialog manager directly (not queued). Its one result,
/// "buyMovesResult" {isBuy}, is announced once, when its closing has played. The countdown
/// stands still while the application is in the background and while the coin shop opened
/// from here is up.
class OutOfMoves : public BaseVexelDialog {
public:
    static inline const std::string KEY = "MENU_YOU_ARE_OUT_OF_MOVES";
    static constexpr unsigned SECONDS = 10;
    static constexpr double TICK_MS = 1000;

    /// What the first goal row says: the text key, its value and whether the goal is met.
    struct Goal {
        std::string key;  // empty: the part keeps its own label
        std::string value;
        bool met = false;
    };
    /// The first goal's outcome by the level's kind (percent or eggs; neither keeps the label).
    static Goal firstGoal(const LevelInfo& info);
    /// The points row: "TEXT_SAVE_PETS_3" from the one-star score on, else "TEXT_YOU_DIDNT_2".
    static Goal pointsGoal(const LevelInfo& info);
    /// Seconds as "MM:SS".
    static std::string timerText(unsigned seconds);

    explicit OutOfMoves(std::shared_ptr<LevelInfo> levelInfo);

    /// Plays the opening to "pause" (called by the dialog manager once it owns the dialog).
    void start();
    /// Starts the closing, once; every way out goes through it.
    void hide(Callback callback = nullptr) override;
    void closeDialog() override;
    void validCloseDialog(const vexel::TouchEvent& event) override;
    void onTouchHeader(const std::string& partName) override;
    void onNewElementAdded(const std::string& partName) override;
    bool exceptionNamElements(const std::string& partName) override;
    void destructor() override;

    unsigned secondsLeft() const { return _maxCountTime; }
    bool countdownRunning() const { return _timer && _timer->running(); }
    bool hasCountdown() const { return _timer != nullptr; }
    bool clockStepping() const { return _intervalId != nullptr; }
    bool isBuy() const { return _isBuy; }
    bool coinShopOpen() const { return shopOpen_; }

private:
    void onOpened();
    void makeCountdown();
    void resumeCountdown();
    void pauseCountdown();
    void onTick();
    void onDeactivate();
    void onActivate();
    void buy();
    void afterCoinShop();
    void purchase();
    void refuse();
    void startClockStepping();
    void stopClockStepping();
    void stepClock();
    void announce();

    std::shared_ptr<LevelInfo> _li;
    unsigned _maxCountTime = SECONDS;
    std::unique_ptr<vexel::Timer> _timer;
    std::unique_ptr<vexel::Timer> _intervalId;
    std::shared_ptr<vexel::FrameClip> _timerGraphics;
    bool _isBuy = false;
    bool _isHided = false;
    bool opened_ = false;
    bool shopOpen_ = false;
    bool clockReturned_ = false;
    bool active_ = true;
    bool announced_ = false;
    vexel::Subscription tick_;
    vexel::Subscription complete_;
    vexel::Subscription stepTick_;
    vexel::Subscription activate_;
    vexel::Subscription deactivate_;
};

}  // namespace nestora
