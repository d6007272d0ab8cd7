#pragma once
// Placeholder of the laughing lizard head (the animation itself is not built yet).

#include "game/gui/dialogs/GuiPosition.h"
#include "game/gui/dialogs/PlaceholderDialog.h"

namespace nestora {

/// The laughing lizard head: a placeholder that plays the layout "VARAN_LAUGH" (or an empty
/// panel), not modal. It starts closing as soon as it starts, so it plays its closing
/// animation once and removes itself; `animatinShow` is set from its start to its destruction.
class VaranContenerHead : public PlaceholderDialog {
public:
    static inline bool animatinShow = false;

    VaranContenerHead() : PlaceholderDialog("VaranContenerHead", "VARAN_LAUGH", false) {
        animatinShow = true;
    }
    ~VaranContenerHead() override { animatinShow = false; }

    void start() override { hide(); }
    void destructor() override {
        if (isMustRemove) animatinShow = false;
        PlaceholderDialog::destructor();
    }
};

}  // namespace nestora
