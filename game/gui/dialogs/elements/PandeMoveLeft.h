#pragma once
// The moves-left panel of the in-level score panel.

#include <memory>
#include <string>

#include "game/gui/dialogs/BaseVexelDialog.h"
#include "vexel/events/Subscription.h"

namespace nestora {

/// The moves left ("PANEL_MOVES_LEFT"): once its show reaches "all" it prints the level's moves
/// left, then every "changeSteps" count (below 0 shows as 0). `panelMove` is the panel on screen.
class PandeMoveLeft : public BaseVexelDialog {
public:
    static inline const std::string KEY = "PANEL_MOVES_LEFT";
    /// The layout sprite of the moves panel on screen, null when there is none.
    static inline std::weak_ptr<vexel::DisplayGroup> panelMove;

    PandeMoveLeft();

    void setSteps(const std::string& text);
    void destructor() override;

private:
    void onShown();

    vexel::Subscription steps_;
    vexel::Subscription language_;
    bool shown_ = false;
};

}  // namespace nestora
