#pragma once
// The friend slot: one friend's photo and first name inside a dialog.

#include <memory>
#include <optional>
#include <string>

#include "game/gui/dialogs/BaseVexelDialog.h"
#include "game/net/socialapi/Data/SocApiUser.h"

namespace nestora {

class VexelAvatarLoader;

/// The friend slot ("FRIEND_HELP"), a small element of the dialogs that name a friend. It
/// shows the friend's photo, rounded, on its "PHOTO_ICON" placeholder and the first name in
/// "TEXT_NAME"; the photo is placed once both the friend and the photo part exist, in either
/// order. In the browser layouts its check box "BTN_SELECT" tells whether the friend is meant
/// (the host flips `select` on a tap); in the phone layouts the slot always counts as chosen.
class FriendHelp : public BaseVexelDialog {
public:
    static inline const std::string KEY = "FRIEND_HELP";
    static inline const std::string PHOTO_ICON = "PHOTO_ICON";
    static inline const std::string TEXT_NAME = "TEXT_NAME";
    static inline const std::string BTN_SELECT = "BTN_SELECT";

    FriendHelp();

    /// Shows the friend; with none, clears it and names nobody ("TEXT_NO_FRIENDS"), leaving
    /// the photo and the check box as they were.
    void setData(const std::optional<SocApiUser>& user);
    /// The shown friend's network id, "" when none.
    std::string getuserId() const;
    std::string selectFriend() const { return getuserId(); }
    const std::optional<SocApiUser>& shownFriend() const { return _friend; }

    /// Browser layouts: the check box's frame 1 (chosen) or 0; phone layouts: always true.
    bool select() const;
    void setSelect(bool chosen);
    /// Browser layouts: shows or hides the check box; phone layouts: nothing.
    void selectVisible(bool visible);
    /// Browser layouts: the visibility of the check box and of the name; phone layouts: nothing.
    void setEmptyDefaultAvatar(bool checkBoxVisible = false, bool nameVisible = false);

    /// The avatar loader of the friend shown, once placed.
    const std::shared_ptr<VexelAvatarLoader>& avatar() const { return avatar_; }

    void onNewElementAdded(const std::string& partName) override;
    void destructor() override;

private:
    void placePhoto();
    /// Writes the friend's first name, or the no-friends text once `setData` was given none.
    void showName();

    std::optional<SocApiUser> _friend;
    /// `setData` was given no friend: the name part shows the no-friends text, even when it is
    /// placed only later.
    bool noFriendGiven_ = false;
    /// One of the two events (a friend given, the photo part placed) has happened.
    bool inti = false;
    std::shared_ptr<VexelAvatarLoader> avatar_;
};

}  // namespace nestora
