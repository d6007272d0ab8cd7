#pragma once
// Stands where the friends and mail dialogs' element will be until it is built.

#include <optional>

#include "game/gui/fabrics/PendingElement.h"
#include "game/net/socialapi/Data/SocApiUser.h"

namespace nestora {

/// Placeholder of the friends and mail dialogs' element for "FRIEND_HELP": an empty container that keeps what
/// the element factory gives it, the friend it was given and whether its selection mark shows.
/// The owner's class replaces this file.
class FriendHelp : public PendingElement {
public:
    FriendHelp() : PendingElement("FriendHelp") {}

    void setData(const SocApiUser& user) { user_ = user; }
    void selectVisible(bool visible) { selectVisible_ = visible; }

    const std::optional<SocApiUser>& user() const { return user_; }
    bool selectionShown() const { return selectVisible_; }

private:
    std::optional<SocApiUser> user_;
    bool selectVisible_ = true;
};

}  // namespace nestora
