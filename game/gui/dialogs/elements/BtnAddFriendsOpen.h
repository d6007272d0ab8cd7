#pragma once
// A plain "add friends" element: its layout, with the usual press feedback of its buttons.

#include "game/gui/dialogs/BaseVexelElement.h"

namespace nestora {

/// "BTN_ADD_FRIEND_OPEN": shows its layout at its default state; the dialog that holds it takes
/// the taps on its parts under their part names.
class BtnAddFriendsOpen : public BaseVexelElement {
public:
    BtnAddFriendsOpen() : BaseVexelElement("BTN_ADD_FRIEND_OPEN", nullptr) { show("default"); }
};

}  // namespace nestora
