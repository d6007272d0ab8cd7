#pragma once
// What both icons of the ask-friends dialog share: the layout "FRIEND_GREY_ICON2", the friend's
// photo sized by the photo part, and the first name.

#include <memory>
#include <optional>
#include <string>

#include "game/gui/dialogs/BaseVexelElement.h"
#include "game/net/socialapi/Data/SocApiUser.h"

namespace nestora {

class VexelAvatarLoader;

/// One slot of the ask-friends grid. Shown at state "finish"; the photo size is taken once, from
/// the first child of the "PHOTO_ICON" part.
class FriendIconForAsk : public BaseVexelElement {
public:
    static inline const std::string KEY = "FRIEND_GREY_ICON2";
    static inline const std::string PHOTO_ICON = "PHOTO_ICON";
    static inline const std::string TEXT_NAME = "TEXT_NAME";
    static inline const std::string BTN_SELECT = "BTN_SELECT";
    static inline const std::string BTN_PINK = "BTN_PINK";
    static inline const std::string BTN_FRIENDS_HEART = "BTN_FRIENDS_HEART";
    static inline const std::string EGGGREY = "EGGGREY";

    FriendIconForAsk();

    /// The friend shown; an empty record before setData.
    const SocApiUser& friendUser() const { return friend_; }
    double photoWidth() const { return photoWidth_; }
    double photoHeight() const { return photoHeight_; }
    const std::shared_ptr<VexelAvatarLoader>& avatar() const { return avatar_; }

protected:
    /// Shows the friend's first name and, with the flag, loads the photo into the photo part
    /// (the loader there before is disposed).
    void showFriend(const SocApiUser& user, bool loadPhoto);
    /// Frame 1 or 0 of a part's clip (nothing when the part is no clip).
    void setClipFrame(const std::string& partName, int frame);
    int clipFrame(const std::string& partName) const;

private:
    SocApiUser friend_;
    double photoWidth_ = 0;
    double photoHeight_ = 0;
    std::shared_ptr<VexelAvatarLoader> avatar_;
};

}  // namespace nestora
