#pragma once
// The per-friend icon of the ask-friends dialog.

#include <functional>

#include "game/gui/dialogs/elements/FriendIconForAsk.h"

namespace nestora {

/// A friend with an ask button of their own. Asking makes the icon inactive (the button at half
/// opacity, the icon taking no touches) and locks the friend for the request type locally.
class SocialFriendIconForAsk : public FriendIconForAsk {
public:
    using AskCallback = std::function<void(const SocApiUser&)>;

    SocialFriendIconForAsk();

    void setData(const SocApiUser& user, int requestType, AskCallback onAsk = nullptr, bool loadPhoto = true);
    bool isActive() const { return isActive_; }
    void setActive(bool active);
    int requestType() const { return requestType_; }
    const SocApiUser& friendUser() const { return FriendIconForAsk::friendUser(); }

    void onTouchHeader(const std::string& partName) override;
    void destructor() override;

private:
    AskCallback onAsk_;
    int requestType_ = 0;
    bool isActive_ = true;
};

}  // namespace nestora
