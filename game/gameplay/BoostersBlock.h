#pragma once
// The code-built booster strip: eight buttons that scroll and snap, a row in portrait, a column in landscape.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/gameplay/BoosterButton.h"
#include "vexel/display/DisplayGroup.h"
#include "vexel/events/Subscription.h"

namespace vexel {
class Tween;
class TouchEvent;
}  // namespace vexel

namespace nestora {

/// The strip "menu_buuster": the eight boosters in its own order, as `BoosterButton`s
/// "booster0" to "booster7" in a scroll container clipped by "mask". A drag of more than 6 px,
/// or the arrows "lft" and "rig" (±115 px), scroll it: every step is lengthened by 50 px and
/// runs 0.15 s (to the end it would pass, if any), then the strip snaps to the nearest stop over
/// 0.8 s and sends "move" {x}. A landscape snap hides the count marks of the button it leaves
/// half covered. With no level loaded the strip is a portrait row whose taps call nothing.
class BoostersBlock : public vexel::DisplayGroup {
public:
    static inline const std::string NAME = "menu_buuster";
    static inline const std::string MOVE = "move";
    static const std::array<std::string, 8> boosterOrder;
    static constexpr double DRAG_THRESHOLD = 6;
    static constexpr double STEP_EXTRA = 50;
    static constexpr double ARROW_STEP = 115;
    static constexpr double SCROLL_MS = 150;
    static constexpr double SNAP_MS = 800;

    /// How the strip lies: as the screen asks (a column in a landscape level), or always a row
    /// (a dialog's strip, stepped by the dialog's left and right arrows).
    enum class Axis { FollowScreen, Row };

    explicit BoostersBlock(double spacing = 0, Axis axis = Axis::FollowScreen);
    ~BoostersBlock() override;

    void left();
    void right();
    /// Puts the scroll container at its end, −3 × spacing along the strip.
    void seMaxPosition();
    bool isBoosterAvailable(const std::string& type) const;
    void initBooster(double spacing);
    void stopScroll();
    void remove();

    bool portrait() const { return portrait_; }
    double spacing() const { return spacing_; }
    int hiddenIndex() const { return hiddenIndex_; }
    /// The scroll container's place along the strip's axis.
    double position() const;
    const std::vector<std::shared_ptr<BoosterButton>>& buttons() const { return buttons_; }
    const std::shared_ptr<vexel::DisplayGroup>& scrollContainer() const { return scroll_; }
    const std::shared_ptr<vexel::DisplayGroup>& clipContainer() const { return mask_; }
    /// A scroll or snap runs.
    bool isScrolling() const;

    /// The snap stop for a position, and for a landscape strip the button it leaves half covered.
    struct Stop {
        double position;
        int hidden;
    };
    Stop snapStop(double v) const;

private:
    void scrollBy(double d);
    void onScrollEnd(double d, bool atLimit, double limit);
    void snapTo(const Stop& stop);
    void showAllPlus();
    void setScrollPosition(double value);
    double endLimit() const;
    double buttonHeight() const;
    void onTouch(const vexel::TouchEvent& event);
    void onArrow(vexel::DisplayNode& arrow);

    bool portrait_ = true;
    nlohmann::json levelRecord_;
    std::vector<BoosterItem> items_;
    std::vector<std::string> active_;
    std::vector<std::shared_ptr<BoosterButton>> buttons_;
    std::shared_ptr<vexel::DisplayGroup> scroll_;
    std::shared_ptr<vexel::DisplayGroup> mask_;
    double spacing_ = 0;
    bool spacingIsButtonHeight_ = true;
    int hiddenIndex_ = -1;
    std::shared_ptr<vexel::Tween> scrollTween_;
    std::shared_ptr<vexel::Tween> snapTween_;
    vexel::Subscription touches_;
    vexel::Subscription removed_;
    bool removedOnce_ = false;
};

}  // namespace nestora
