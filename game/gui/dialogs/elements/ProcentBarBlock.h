#pragma once
// The percent bar of "green" levels: cleared countable blocks, with the target marker.

#include <array>
#include <memory>
#include <string>

#include "game/gui/dialogs/BaseVexelDialog.h"
#include "game/gui/dialogs/elements/NumberAnimated.h"
#include "vexel/events/Subscription.h"

namespace nestora {

class GameEvent;

/// The percent bar ("INGAME_PROGRESS_LEFT"): a pink fill on "INGAME_PANEL_YELLOW_SHADOW" of
/// bar length / `blockCount` per cleared countable block, the target marker ("INGAME_PROGRESS")
/// at the level's target share, the cleared share as text ("TEXT_INGAME_PROGRESS_TARGET"), and
/// "complite_target" {"pracent", value} when the share reaches the target or falls below it
/// again. An undo rebuilds the fill at the restored count.
class ProcentBarBlock : public BaseVexelDialog {
public:
    static inline const std::string KEY = "INGAME_PROGRESS_LEFT";
    static inline const std::string BAR_PART = "INGAME_PANEL_YELLOW_SHADOW";
    static inline const std::string MARKER_PART = "INGAME_PROGRESS";
    static inline const std::string TEXT_PART = "TEXT_INGAME_PROGRESS_TARGET";

    ProcentBarBlock();

    /// The fill, null before the show ends.
    const NumberAnimated* fill() const { return fill_.get(); }
    bool targetReached() const { return targetReached_; }
    void onNewElementAdded(const std::string& partName) override;
    void destructor() override;

private:
    void onShown();
    void onCleared(const GameEvent& event);
    void makeFill();

    std::unique_ptr<NumberAnimated> fill_;
    std::array<double, 3> pieceX_{};
    bool shown_ = false;
    bool targetReached_ = false;
    vexel::Subscription cleared_;
};

}  // namespace nestora
