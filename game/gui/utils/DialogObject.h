#pragma once
// A plain layout object for the decorations of the saga map.

#include <string>

#include "game/gui/dialogs/BaseVexelDialog.h"

namespace nestora {

/// Plays the data object of its name (the bare key, no "_V"/"_H") as a dialog that is not
/// modal, unscaled and placed at its own origin, shown at once up to "finish". The frog and
/// the lizard inside it ("FROG_1", "VARAN_5") are kept when the map takes them off the
/// display list. A name without a loaded layout throws LayoutError.
class DialogObject : public BaseVexelDialog {
public:
    explicit DialogObject(const std::string& layoutName);
    void onNewElementAdded(const std::string& partName) override;
};

}  // namespace nestora
