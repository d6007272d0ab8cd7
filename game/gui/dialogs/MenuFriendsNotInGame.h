#pragma once
// Placeholder of the invitation of friends who do not play (the dialog itself is not built yet).

#include "game/gui/dialogs/PlaceholderDialog.h"

namespace nestora {

/// The invitation of friends who do not play: a placeholder that shows the layout "MUNU_FRIENDS_NOT_PLAYED"
/// (or an empty panel) and keeps what it was built with.
class MenuFriendsNotInGame : public PlaceholderDialog {
public:
    MenuFriendsNotInGame() : PlaceholderDialog("MenuFriendsNotInGame", "MUNU_FRIENDS_NOT_PLAYED") {}
};

}  // namespace nestora
