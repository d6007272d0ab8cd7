#pragma once
// The booster confirmation panel shown while a booster is armed.

#include <memory>
#include <optional>
#include <string>

#include "game/gui/dialogs/BaseVexelDialog.h"
#include "game/gui/utils/DialogData.h"
#include "vexel/events/Subscription.h"
#include "vexel/geom/Geometry.h"

namespace nestora {

/// The small panel of an armed booster: an apply and a cancel button, placed at the bottom
/// centre in portrait and at the right edge's middle in landscape (raised above a field that
/// ends higher). It hides the in-level booster carousel (and, for the clouds, the HUD cloud)
/// while it is up, owns the invisible cursor container the booster manager moves, and reports
/// "init" (while it is being opened, before it is on the stage), "apply" and "hide" (once)
/// through its callback. A dialog shown after its own show has ended closes it.
class MenuYesNo : public BaseVexelDialog {
public:
    static inline const std::string KEY = "MENU_YES_NO";
    static inline const std::string SHOW_STATE = "pause";
    static inline const std::string BTN_APPLY = "BTN_BLUE";
    static inline const std::string BTN_CANCEL = "BTN_BLUE__2";
    static inline const std::string SHADOW = "INGAME_PANEL_SHADOW_RIGHT";
    /// The height of the screen's bottom band the panel takes, before the dialog scale.
    static constexpr double BOTTOM_BAND = 208;

    MenuYesNo(std::optional<std::string> boosterName, DialogData::Callback callback, bool isSpecBlock);

    /// False after a player cancelled a panel; true again whenever a panel has shown.
    static inline bool needCheck = true;
    /// The panel whose "init" is being reported, for the receiver of that report.
    static std::shared_ptr<MenuYesNo> opening();

    /// Shows the panel and reports "init" (called by the dialog manager once it owns it).
    void start();
    void applyBoosterActionClicked();
    /// Begins closing, once.
    void hidePanel();
    vexel::Rect getRectangleOfButtonApply() const;

    const std::optional<std::string>& boosterName() const { return boosterName_; }
    /// The cursor container, made on first read.
    const std::shared_ptr<vexel::DisplayGroup>& boosterCursor();
    bool isSpecBlock() const { return isSpecBlock_; }
    bool hiding() const { return hiding_; }
    double verticalOffset() const { return verticalOffset_; }
    bool shown() const { return shown_; }

    std::string _typeAction = "init";
    int32_t blockIndex = -1;

    void tick() override;
    bool elementIsEnabledToAdd(const std::string& partName) override;
    void destructor() override;
    void onNewElementAdded(const std::string& partName) override;
    void RotateDlg() override {}
    void onTouchHeader(const std::string& partName) override;
    void resizeDialog() override {}

private:
    void call(const std::string& action);
    void computeVerticalOffset();
    void onShowEnd();
    void onHideEnd();
    void place();
    void cancelClicked();
    bool isCloud() const;
    void toggleHudCloud(bool show);
    void setCarouselVisible(bool visible);

    std::optional<std::string> boosterName_;
    DialogData::Callback callback_;
    bool isSpecBlock_;
    bool hiding_ = false;
    bool shown_ = false;
    double verticalOffset_ = -1;
    std::shared_ptr<vexel::DisplayGroup> cursor_;
    std::weak_ptr<vexel::DisplayNode> shadow_;
    std::optional<double> shadowY_;
    vexel::Subscription dialogShow_;
};

}  // namespace nestora
