#pragma once
// A clock that turns about its centre.

#include <memory>

#include "vexel/display/DisplayGroup.h"
#include "vexel/events/Subscription.h"

namespace nestora {

/// "BUSTER_TIME_ICON": the clock "BUSTER_TIME_ICON_BODY" with its unturned top-left corner at
/// the icon's origin. From its first time on the stage it turns 5 degrees a frame (150 degrees
/// a second); when it leaves the stage it lets its picture go and shows nothing from then on.
/// It does not remove itself from its parent.
class BoosterTimeIcon : public vexel::DisplayGroup {
public:
    BoosterTimeIcon();

    const std::shared_ptr<vexel::DisplayNode>& imgClocks() const { return imgClocks_; }
    const std::shared_ptr<vexel::DisplayGroup>& spRolling() const { return spRolling_; }

private:
    void firstOnStage();
    void leftStage();

    std::shared_ptr<vexel::DisplayNode> imgClocks_;
    std::shared_ptr<vexel::DisplayGroup> spRolling_;
    vexel::Subscription added_;
    vexel::Subscription frames_;
    vexel::Subscription removed_;
};

}  // namespace nestora
