#pragma once
// Stands where the friends and mail dialogs' element will be until it is built.

#include <optional>
#include <string>
#include <utility>

#include "game/gui/fabrics/PendingElement.h"

namespace nestora {

/// Placeholder of the friends and mail dialogs' element for "FRIENDS_ICON": an empty container that keeps
/// what the element factory gives it. The owner's class replaces this file.
class FriendsIcon : public PendingElement {
public:
    FriendsIcon(double type, std::optional<std::string> state)
        : PendingElement("FriendsIcon"), type(type), state(std::move(state)) {}

    /// The slot type (1 player, 2 friend, 3 empty, 4 invite; NaN without one).
    double type;
    /// The state label of the screen that asks for it (none from the map tiles).
    std::optional<std::string> state;
};

}  // namespace nestora
