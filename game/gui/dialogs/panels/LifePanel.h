#pragma once
// The lives panel of the map's indicator panel.

#include <string>
#include <vector>

#include "game/figures/TimerLife.h"
#include "game/gui/dialogs/BaseVexelDialog.h"
#include "vexel/events/Subscription.h"

namespace nestora {

/// Shows the player's lives and the time to the next life ("MAP_INDIKATORS_ADD1", no
/// orientation form). Once shown it hands its lives label and countdown label to the lives
/// timer, which keeps them current, and follows "changeLifesCount": with full lives the add
/// button goes and "TEXT_MAX" stands in for the countdown. Its buttons open the no-lives
/// dialog while lives are below the maximum. An owl pet carries the count in "TEXT_LIVES2"
/// beside its picture "OWL_GUI1". Destroying the panel withdraws both labels from the timer.
class LifePanel : public BaseVexelDialog {
public:
    static inline const std::string KEY = "MAP_INDIKATORS_ADD1";
    /// The dialog its buttons open (the no-lives dialog).
    static inline const std::string SHOW_NO_MORE_LIVES = "showNoMoreLives";

    LifePanel();

    bool elementIsEnabledToAdd(const std::string& partName) override;
    const std::vector<std::string>& btnEffectExceptionList() const override;
    void onTouchHeader(const std::string& partName) override;
    void destructor() override;

    /// The player's lives equal the maximum (no player: nothing to refill either).
    static bool livesFull();
    /// Lives are below the maximum: the buttons open the no-lives dialog.
    static bool livesMissing();
    static bool petIsOwl();

private:
    void onShown();
    void applyFullState();

    vexel::Subscription livesChanged_;
    LifeTextRef livesText_;
    LifeTextRef counterText_;
    bool started_ = false;
};

}  // namespace nestora
