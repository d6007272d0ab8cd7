#pragma once
// One button of the code-built booster strip.

#include <functional>
#include <memory>
#include <string>

#include "vexel/display/DisplayGroup.h"
#include "vexel/events/Subscription.h"

namespace vexel {
class FrameClip;
class TextLabel;
class TouchEvent;
}  // namespace vexel

namespace nestora {

/// What a strip button does: its booster and the functions a tap calls (either may be absent).
struct BoosterItem {
    std::string type;
    std::function<void(const std::string&)> touch;
    std::function<void(const std::string&)> plusTouch;
};

/// A booster of the strip drawn from single GUI pictures: the three-frame background, the
/// booster's picture ("img"), the plus or, when the level does not allow the booster, the lock
/// ("additional"), the count's background ("bgcount") and the count ("cnt"). It follows the
/// player's count of its booster. A tap that did not drag calls the item's touch function
/// (the plus-touch one while the player holds none).
class BoosterButton : public vexel::DisplayGroup {
public:
    static constexpr double WIDTH = 115;
    static constexpr double HEIGHT = 105;
    static constexpr double LANDSCAPE_LEVEL_HEIGHT = 95;

    explicit BoosterButton(BoosterItem item, bool active = true);
    ~BoosterButton() override;

    /// The size the strip lays the button out by (not its pictures' bounds).
    double buttonWidth() const { return WIDTH; }
    double buttonHeight() const;

    /// The count, its background and the overlay at alpha 0 / 1.
    void hidePlus();
    void showPlus();
    const std::string& type() const { return item_.type; }
    /// Whether the level allows the booster.
    bool isValidate() const { return active_; }
    void destructor();

    const std::shared_ptr<vexel::FrameClip>& background() const { return background_; }
    const std::shared_ptr<vexel::TextLabel>& countLabel() const { return label_; }
    std::shared_ptr<vexel::DisplayNode> overlay() const { return overlay_; }
    std::shared_ptr<vexel::DisplayNode> countBackground() const { return countBg_; }

private:
    void build();
    void showCount(int32_t count, bool onChange);
    void onTouch(const vexel::TouchEvent& event);

    BoosterItem item_;
    bool active_;
    bool touchArmed_ = true;
    std::shared_ptr<vexel::FrameClip> background_;
    std::shared_ptr<vexel::DisplayNode> icon_;
    std::shared_ptr<vexel::DisplayNode> overlay_;
    std::shared_ptr<vexel::DisplayNode> countBg_;
    std::shared_ptr<vexel::TextLabel> label_;
    vexel::Subscription countChanged_;
    vexel::Subscription touches_;
};

}  // namespace nestora
