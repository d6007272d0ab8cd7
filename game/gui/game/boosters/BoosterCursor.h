#pragma once
// The picture of an armed booster that follows the mouse pointer in the browser edition.

#include <memory>
#include <string>

#include "vexel/display/DisplayGroup.h"
#include "vexel/events/Subscription.h"
#include "vexel/geom/Geometry.h"

namespace vexel {
class TouchEvent;
}

namespace nestora {

/// One at a time: made when a booster is armed in the browser edition (never on phones, where
/// nothing hovers). It follows the hovering pointer over the stage; a booster with a picture
/// hides it over the field, where the booster's own aiming clip shows instead, and shows it
/// again outside. The step cancel has no picture. It takes no touches itself.
class BoosterCursor : public vexel::DisplayGroup {
public:
    /// Replaces the current cursor with one for the booster.
    static void create(const std::string& boosterName);
    /// Removes the current cursor, if any.
    static void destroy();
    /// The cursor shown now, or null.
    static const std::shared_ptr<BoosterCursor>& current();
    static void resetForTests();

    explicit BoosterCursor(const std::string& boosterName);

    const std::string& boosterName() const { return boosterName_; }
    bool hideOverField() const { return hideOverField_; }
    const vexel::Rect& fieldRect() const { return fieldRect_; }
    /// The booster's picture (null for the step cancel).
    const std::shared_ptr<vexel::DisplayNode>& picture() const { return picture_; }

private:
    void addPicture();
    void computeFieldRect();
    void onStageTouch(const vexel::TouchEvent& event);
    void teardown();

    std::string boosterName_;
    bool hideOverField_ = false;
    vexel::Rect fieldRect_;
    std::shared_ptr<vexel::DisplayNode> picture_;
    vexel::Subscription stageTouches_;
};

}  // namespace nestora
