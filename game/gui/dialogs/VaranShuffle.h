#pragma once
// Placeholder of the lizard shuffle (the dialog itself is not built yet).

#include "game/gui/dialogs/PlaceholderDialog.h"

namespace nestora {

/// The lizard shuffle: a placeholder that shows the layout "VARAN_SHUFFLE" (or an empty panel)
/// and keeps what it was built with.
class VaranShuffle : public PlaceholderDialog {
public:
    VaranShuffle() : PlaceholderDialog("VaranShuffle", "VARAN_SHUFFLE") {}
};

}  // namespace nestora
