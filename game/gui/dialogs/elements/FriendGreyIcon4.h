#pragma once
// The browser layouts' small grey friend egg.

#include "game/gui/dialogs/elements/PhotoEgg.h"
#include "game/net/socialapi/Data/SocApiUser.h"

namespace nestora {

/// The small grey egg ("EGG_GREY1_SN", built for "FRIEND_GREY_ICON4"): the photo, unmasked,
/// sized to the part's first child. Choosing a friend on it does nothing.
class FriendGreyIcon4 : public PhotoEgg {
public:
    FriendGreyIcon4() : PhotoEgg("EGG_GREY1_SN", nullptr, Kind{false, false, false}) {}

    void onFriendChosen(const SocApiUser&) {}
};

}  // namespace nestora
