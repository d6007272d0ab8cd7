#pragma once
// One row of the invite block: a friend who plays, to be asked for a life or sent one.

#include <string>

#include "game/gui/dialogs/BaseVexelDialog.h"
#include "game/net/socialapi/Data/SocApiUser.h"

namespace nestora {

/// "FRIEND_BASEBODY": the friend's rounded photo and first name, a check mark (a tap anywhere on
/// the row toggles it) and, while the friend is not locked for a sent life, a heart that sends
/// the friend a life at once.
class FriendsBaseBody : public BaseVexelDialog {
public:
    static inline const std::string KEY = "FRIEND_BASEBODY";
    static inline const std::string HEART = "BTN_FRIENDS_HEART";

    FriendsBaseBody();

    /// The friend of the row; builds the row (call once, right after construction).
    void setData(const SocApiUser& friendRecord);
    /// -1 toggles the mark, 0 or 1 sets it; then "changeSelectFriend" is announced.
    void select(int frame = -1);
    /// The friend's id when chosen, else "".
    std::string isSend() const;

    const SocApiUser& user() const { return user_; }
    bool selectHellp = false;

    bool elementIsEnabledToAdd(const std::string& partName) override;
    void onNewElementAdded(const std::string& partName) override;
    void onTouchHeader(const std::string& partName) override;

private:
    /// Once the row stands: a touch area over the whole row, with the heart above it.
    void layTouchArea();
    void sendLife();
    void layPhoto();

    SocApiUser user_;
};

}  // namespace nestora
