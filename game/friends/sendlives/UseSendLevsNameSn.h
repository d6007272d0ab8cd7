#pragma once
// One row of the send-lives list: a friend, their level and the heart.

#include <optional>
#include <string>

#include "game/gui/dialogs/BaseVexelDialog.h"
#include "game/net/socialapi/Data/SocApiUser.h"
#include "vexel/geom/Geometry.h"

namespace nestora {

/// "USER_SENDLIVE_NAME": the friend's photo, first name and level number, and the heart
/// "ICON_SEND_LIVE", shown only while a life may be sent to that friend. A tap on the heart
/// or the row's backing sends one; the heart hides when that friend becomes locked, here or
/// elsewhere. The entry shows once both the friend and the photo part are there.
class UseSendLevsNameSn : public BaseVexelDialog {
public:
    static inline const std::string KEY = "USER_SENDLIVE_NAME";
    static inline const std::string HEART = "ICON_SEND_LIVE";

    UseSendLevsNameSn();

    /// Gives the row its entry; without a friend nothing shown changes.
    void setData(const std::optional<SocApiUser>& user, int32_t level);
    /// Sends the row's friend a life when one may be sent.
    void sendLife();
    /// A life may be sent to this id from the list: not locked and not the player.
    static bool maySend(const std::string& id);

    const std::optional<SocApiUser>& friendId() const { return _friendId; }
    int32_t currentLvl() const { return _currentLvl; }

    void onNewElementAdded(const std::string& partName) override;
    void onTouchHeader(const std::string& partName) override;
    void animationBtn(vexel::DisplayNode& object) override;
    void destructor() override;

private:
    void showEntry();
    void setHeart();
    void onHover(const vexel::TouchEvent& event);

    std::optional<SocApiUser> _friendId;
    int32_t _currentLvl = 0;
    bool tickInPhoto = false;
    std::optional<vexel::Point> originalHeartScale;
    vexel::Subscription locked_;
    vexel::Subscription hover_;
};

}  // namespace nestora
