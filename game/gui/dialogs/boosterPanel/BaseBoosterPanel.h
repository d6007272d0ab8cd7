#pragma once
// The booster carousel: eight booster buttons in a clipped, scrolling strip.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/gui/dialogs/BaseVexelDialog.h"
#include "vexel/events/Subscription.h"
#include "vexel/geom/Geometry.h"

namespace nestora {

class BaseBtnBooster;

/// The strip of the eight level boosters. The layout's button parts ("BTN_GUI_BUSTER2__n" or
/// "BTN_GUI_BUSTER__n") show `boosterTypes[n - 1]`; at the end of the opening show they move
/// into a strip clipped to the window part ("REDMASK" or "MASK"). Arrow taps move the strip one
/// step (the window's length / `BUTTONS_ON_SCREEN`) at 5 units a frame, a flick glides with
/// inertia (x 0.95 a frame), and a tap that did not drag the strip hands an enabled button's
/// booster to `BoosterManager::onBoosterTouch` (in a level only once the field has settled).
/// Buttons outside the window (their middle 80 %) take no touches. Nothing works while locked.
class BaseBoosterPanel : public BaseVexelDialog {
public:
    static const std::array<std::string, 8> boosterTypes;
    static const std::array<std::string, 8> pitomnikBoosterTypes;
    static constexpr int BUTTONS_MAX = 8;
    static constexpr double buttonsSlowingCoef = 0.95;
    static constexpr double _SLIDE_OFFSET = 5;
    static constexpr double _BUTTONS_TWEEN_SPEED = 5;
    /// Where a tapped booster goes: the booster manager's `onBoosterTouch`.
    static std::function<void(const std::string&)> touchBooster;

    BaseBoosterPanel(std::string key, std::shared_ptr<const nlohmann::json> layout, bool modal = true,
                     bool scaleTypeDialog = false, std::string dialogPositionH = GuiPosition::CENTER,
                     std::string dialogPositionW = GuiPosition::CENTER);

    void onNewElementAdded(const std::string& partName) override;
    void onTouchHeader(const std::string& partName) override;
    /// The strip's button part whose button shows `type`, or null (also after destruction).
    std::shared_ptr<PartContainer> getButtonByBoosterType(const std::string& type) const;
    /// Scrolls two steps toward the end of the strip, then calls `callback` once. A second call
    /// before the strip stops replaces the callback.
    void movePanelForTutorial(std::function<void()> callback);
    bool locked() const { return _locked; }
    void setLocked(bool on) { _locked = on; }
    void animatedShow() { setVisible(true); }
    void animatedHide() { setVisible(false); }
    void destructor() override;

    double step() const { return distanceBetweenButtons; }
    double buttonsCurrentShift() const { return buttonsCurrentShift_; }
    double buttonsMaxShift() const { return buttonsMaxShift_; }
    double buttonsMovementSpeed() const { return buttonsMovementSpeed_; }
    bool isMoving() const { return movement_.active(); }
    bool isSetUp() const { return setUp_; }
    const vexel::Rect& maskRect() const { return maskRect_; }
    const std::shared_ptr<vexel::DisplayGroup>& pixelMask() const { return pixelMask_; }

protected:
    /// The setup, once the opening show has reached "finish"; an override calls the base.
    virtual void showed();
    virtual double maskRectShiftX() const { return 0; }
    virtual double pixelMaskShiftX() const { return 0; }
    virtual double pixelMaskShiftY() const { return 0; }
    /// Moves the strip by d along its axis (kept within its ends) and refreshes touches and arrows.
    void moveButtons(double d);
    /// Starts the movement loop (no effect while it runs).
    void startMovement();

    bool verticalScrolling = false;
    int BUTTONS_ON_SCREEN = 6;
    double distanceBetweenButtons = 65;
    double buttonsTweenDist = 0;
    bool _locked = false;

private:
    void movementFrame();
    void onButtonTouch(PartContainer& buttonPart, const vexel::TouchEvent& event);
    void updateArrows();
    void updateTouchability();
    static bool isButtonPart(const std::string& partName);
    static BaseBtnBooster* buttonOf(const PartContainer& buttonPart);
    std::vector<std::shared_ptr<PartContainer>> stripButtons() const;

    double buttonsCurrentShift_ = 0;
    double buttonsMaxShift_ = -200;
    double buttonsMovementSpeed_ = 0;
    bool _buttonsWasMoved = false;
    bool setUp_ = false;
    std::function<void()> _callback;
    std::shared_ptr<vexel::DisplayGroup> pixelMask_;
    vexel::Rect maskRect_;
    std::shared_ptr<PartContainer> mask_;
    vexel::Subscription movement_;
};

}  // namespace nestora
