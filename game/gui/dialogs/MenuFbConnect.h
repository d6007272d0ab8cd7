#pragma once
// Placeholder of the social-login offer (the dialog itself is not built yet).

#include "game/gui/dialogs/PlaceholderDialog.h"

namespace nestora {

/// The social-login offer: a placeholder that shows the layout "FB_CONNECT" (or an empty panel)
/// and keeps what it was built with.
class MenuFbConnect : public PlaceholderDialog {
public:
    MenuFbConnect() : PlaceholderDialog("MenuFbConnect", "FB_CONNECT") {}
};

}  // namespace nestora
