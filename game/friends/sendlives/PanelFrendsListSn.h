#pragma once
// The send-lives list: the friends who play, by how far they have come, with the player.

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "game/gui/dialogs/BaseVexelDialog.h"

namespace nestora {

/// "PANEL_FRIEND_LIST": a window of six rows ("USER_SENDLIVE_NAME__1" ..) over the entries of
/// `User::currentLevelFriend` (seven rows and no send-all button in the browser networks),
/// moved one entry at a time by "BTN_ARROW_UP" / "BTN_ARROW_DOWN". The send-all button sends a
/// life through the game server to every friend of the whole list who may get one, and stops
/// taking taps once nobody may.
class PanelFrendsListSn : public BaseVexelDialog {
public:
    static inline const std::string KEY = "PANEL_FRIEND_LIST";
    static inline const std::string USER_IN_PANEL = "USER_SENDLIVE_NAME__";
    static inline const std::string SEND_ALL = "BTN_SEND_ALL_LIVES";

    PanelFrendsListSn();

    uint32_t SIZE_LIST() const { return _SIZE_LIST; }
    void setSIZE_LIST(uint32_t size);
    int32_t COUNT_PANEL = 0;
    int32_t page() const { return _page; }
    const nlohmann::json& appFriends() const { return _appFriends; }

    /// Sends a life to every entry's friend who may get one; fills the rows again if any did.
    void sendToAll();

    bool elementIsEnabledToAdd(const std::string& partName) override;
    void onNewElementAdded(const std::string& partName) override;
    void onTouchHeader(const std::string& partName) override;
    void destructor() override;

private:
    void fillRows();
    void updateSendAll();
    bool anyoneMayGetALife() const;

    nlohmann::json _appFriends = nlohmann::json::array();
    uint32_t _SIZE_LIST = 7;
    int32_t _page = 0;
    bool finished_ = false;
    vexel::Subscription locked_;
};

}  // namespace nestora
