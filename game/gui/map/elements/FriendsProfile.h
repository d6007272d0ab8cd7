#pragma once
// One friend's photo beside a road point.

#include <string>

#include "game/gui/dialogs/BaseVexelDialog.h"
#include "game/net/socialapi/Data/LevelUser.h"

namespace nestora {

/// The friend's photo (layout "FRIENDS_PROFILE"): non-modal, unscaled, at its layout's own
/// coordinates. When "PHOTO_ICON" is built the friend's picture is asked for and an invisible
/// touch area "avatar" is laid over the photo; "BTN_FRIENDS_HEART" is never built, so a friend
/// on the map has no action of its own.
class FriendsProfile : public BaseVexelDialog {
public:
    static inline const std::string KEY = "FRIENDS_PROFILE";
    explicit FriendsProfile(LevelUser record);

    bool elementIsEnabledToAdd(const std::string& partName) override;
    void onNewElementAdded(const std::string& partName) override;
    void setDialogPosition(bool) override {}
    void setPositionForDialog() override {}
    void calculateScale() override {}

    const LevelUser& record() const { return record_; }

private:
    void addTouchArea(vexel::DisplayNode& photoPart);

    LevelUser record_;
};

}  // namespace nestora
