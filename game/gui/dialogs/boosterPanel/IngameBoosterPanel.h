#pragma once
// Stands where the in-level HUD's element will be until it is built.

#include <memory>

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/gui/fabrics/PendingElement.h"
#include "vexel/animation/Animator.h"
#include "vexel/events/EventType.h"

namespace nestora {

/// Placeholder of the in-level HUD's element for "INGAME_BOOSTER_PANEL_SN", "INGAME_BOOSTER_PANEL_V",
/// "INGAME_BOOSTER_PANEL_H": an empty container with the carousel's switches the in-level screen uses
/// (`locked`, `animatedShow`, `animatedHide`). Like the carousel it reports "booster_panel_in_game_load"
/// once it is on the stage, so the field can take its size. The owner's class replaces this file.
class IngameBoosterPanel : public PendingElement {
public:
    IngameBoosterPanel() : PendingElement("IngameBoosterPanel") {
        addEventListener(
            vexel::EventType::AddedToStage,
            [this](vexel::Event&) {
                if (reported_) return;
                reported_ = true;
                std::weak_ptr<vexel::DisplayNode> weak = shared_from_this();
                vexel::Animator::shared().delayCall(
                    [weak] {
                        if (weak.lock())
                            VexelGlobalEventDispatcher::instance().dispatchEventWith(
                                EngineEvents::BOOSTER_PANEL_IN_GAME_LOAD);
                    },
                    0);
            },
            this);
    }

    bool locked() const { return locked_; }
    void setLocked(bool locked) { locked_ = locked; }
    void animatedShow() { setVisible(true); }
    void animatedHide() { setVisible(false); }

private:
    bool locked_ = false;
    bool reported_ = false;
};

}  // namespace nestora
