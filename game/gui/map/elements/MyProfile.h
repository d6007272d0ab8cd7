#pragma once
// The player's photo on the map.

#include <memory>
#include <string>

#include "game/events/GameEvent.h"
#include "game/gui/dialogs/BaseVexelDialog.h"
#include "vexel/animation/Tween.h"
#include "vexel/events/Subscription.h"

namespace nestora {

/// The player's photo beside a road point (layout "MY_PROFILE"): non-modal, unscaled, at its
/// layout's own coordinates. The travelling kind waits for "roadPointFinishAnimation": it then
/// puts an invisible photo of arrival on the newly opened point, glides there in one second,
/// brings the dialog queue's head up, shows the arrival photo and disposes of itself.
class MyProfile : public BaseVexelDialog {
public:
    static inline const std::string KEY = "MY_PROFILE";
    /// x, y: the position of the road point in its location's layout.
    MyProfile(double x, double y, bool isNeedAnimation = true);

    void onNewElementAdded(const std::string& partName) override;
    void setDialogPosition(bool) override {}
    void setPositionForDialog() override {}
    void calculateScale() override {}
    void destructor() override;

    double activeX = 0;
    double activeY = 0;
    bool isNeedAnimation = true;
    /// The photo waiting at the new point while this one travels (null before the travel).
    const std::shared_ptr<MyProfile>& arrival() const { return arrival_; }

private:
    void travel(const GameEvent& event);
    void arrive();

    vexel::Subscription finishAnimation_;
    std::shared_ptr<MyProfile> arrival_;
    std::shared_ptr<vexel::Tween> tween_;
};

}  // namespace nestora
