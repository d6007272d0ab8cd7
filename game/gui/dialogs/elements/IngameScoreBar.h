#pragma once
// The in-level score panel: score, coins, lives, moves left and the goal widgets of the level type.

#include <string>

#include "game/figures/TimerLife.h"
#include "game/gui/dialogs/BaseVexelDialog.h"
#include "vexel/events/Subscription.h"

namespace nestora {

class GameEvent;

/// The score panel ("INGAME_SCORE_PANEL"). It builds only the parts that fit the level type
/// (birds panel but on "green", the percent bar on "green", the target panel on "green" and
/// "golden", the moves panel on move-limited levels) and the owl's lives text for an owl pet.
/// It prints the score bar's score, the coins and the lives; on a move-limited level at 5
/// moves left or fewer it brings in the moves offer (state "pause2") and takes it away once
/// moves were bought. "compliteShowScoreBar" reports the end of its first show.
class IngameScoreBar : public BaseVexelDialog {
public:
    static inline const std::string KEY = "INGAME_SCORE_PANEL";
    static constexpr int OFFER_AT_MOVES = 5;

    IngameScoreBar();

    /// Prints the score bar's score ("TEXT_SCORE_NUM_INGAME").
    void setScoreEvent();
    void setScoreText(const std::string& text);
    bool showBuySteps() const { return showBuySteps_; }

    bool elementIsEnabledToAdd(const std::string& partName) override;
    void onNewElementAdded(const std::string& partName) override;
    void onTouchHeader(const std::string& partName) override;
    void destructor() override;

private:
    void onFirstShow();
    void showCountdown();
    void showMoney();
    void onSteps(const GameEvent& event);
    void onBuyResult(const GameEvent& event);
    /// Pauses the rising rows for a dialog and lets them run again once it has closed.
    static void openPausingField(const std::string& dialogKey);

    bool showBuySteps_ = false;
    bool shownOnce_ = false;
    LifeTextRef livesText_;
    LifeTextRef counterText_;
    vexel::Subscription points_;
    vexel::Subscription language_;
    vexel::Subscription steps_;
    vexel::Subscription buyResult_;
    vexel::Subscription lives_;
    vexel::Subscription money_;
};

}  // namespace nestora
