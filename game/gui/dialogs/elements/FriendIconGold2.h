#pragma once
// Stands where the friends and mail dialogs' element will be until it is built.

#include <string>
#include <utility>

#include "game/gui/fabrics/PendingElement.h"

namespace nestora {

/// Placeholder of the friends and mail dialogs' element for "FRIEND_ICON_GOLD1", "FRIEND_ICON_GOLD2": an
/// empty container that keeps what the element factory gives it. The owner's class replaces this file.
class FriendIconGold2 : public PendingElement {
public:
    explicit FriendIconGold2(std::string layoutKey)
        : PendingElement("FriendIconGold2"), layoutKey(std::move(layoutKey)) {}

    /// Its layout key.
    std::string layoutKey;
};

}  // namespace nestora
