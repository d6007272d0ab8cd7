#pragma once
// Stands where the friends and mail dialogs' element will be until it is built.

#include "game/gui/fabrics/PendingElement.h"

namespace nestora {

/// Placeholder of the friends and mail dialogs' element for "FRIEND_GREY_ICON": an empty container that keeps
/// what the element factory gives it. The owner's class replaces this file.
class NestoraFriendIconForAsk : public PendingElement {
public:
    NestoraFriendIconForAsk() : PendingElement("NestoraFriendIconForAsk") {}
};

}  // namespace nestora
