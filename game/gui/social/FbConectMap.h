#pragma once
// The connect sign of the map: shown while the player is offline, played out once online.

#include <string>

#include "game/gui/dialogs/BaseVexelDialog.h"
#include "vexel/events/Subscription.h"

namespace nestora {

/// Plays "FBCONNECT_MAP" to "pause". On each "api_ready" and "LOG_OUT" of the social hub it
/// looks at `Config::isOnline`: online, it plays on to the frame before its last and then
/// removes all its parts, so the sign vanishes; offline, it starts again at frame 1 and plays
/// to "pause". One made while online plays out once it has reached "pause". It takes no taps.
class FbConectMap : public BaseVexelDialog {
public:
    static inline const std::string KEY = "FBCONNECT_MAP";

    FbConectMap();

    /// The sign has played out and holds no parts.
    bool isEmptied() const { return emptied_; }

    void touch(const vexel::TouchEvent&) override {}
    void destructor() override;

private:
    void follow();
    void playOut();
    void comeBack();

    bool emptied_ = false;
    vexel::Subscription ready_;
    vexel::Subscription logouts_;
};

}  // namespace nestora
