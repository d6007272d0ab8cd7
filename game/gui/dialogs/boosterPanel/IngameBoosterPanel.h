#pragma once
// The booster carousel of the level screen.

#include <memory>
#include <string>
#include <vector>

#include "game/gui/dialogs/boosterPanel/BaseBoosterPanel.h"
#include "vexel/events/Subscription.h"

namespace nestora {

/// The in-level carousel ("INGAME_BOOSTER_PANEL", parts "INGAME_BOOSTER_PANEL_V"/"_H"): a
/// horizontal strip in portrait, a vertical one in landscape; it follows the mouse wheel while
/// the pointer hovers it, takes the field's scale on "calcsize" and draws its static
/// decorations as one cached image.
class IngameBoosterPanel : public BaseBoosterPanel {
public:
    static inline const std::string KEY = "INGAME_BOOSTER_PANEL";

    IngameBoosterPanel();

    void onNewElementAdded(const std::string& partName) override;
    void RotateDlg() override;
    void touch(const vexel::TouchEvent& event) override;
    void destructor() override;
    /// The field's scale once "calcsize" has come, the dialog scale before.
    void calculateScale() override;

    bool validMouseWell = false;
    bool isVerticalScrolling() const { return verticalScrolling; }
    const std::shared_ptr<vexel::DisplayGroup>& staticLayer() const { return _staticLayer; }

protected:
    void showed() override;
    double maskRectShiftX() const override { return 7; }
    double pixelMaskShiftX() const override { return 0; }
    double pixelMaskShiftY() const override { return 2; }

private:
    void onWheel(const vexel::Event& event);

    std::shared_ptr<vexel::DisplayGroup> _staticLayer;
    std::vector<std::string> decorations_;
    vexel::Subscription wheel_;
    vexel::Subscription calcSize_;
    bool fieldScaled_ = false;
};

}  // namespace nestora
