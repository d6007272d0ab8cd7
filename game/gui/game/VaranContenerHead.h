#pragma once
// The laughing lizard head shown once per burst of lost blocks.

#include "game/gui/dialogs/BaseVexelDialog.h"

namespace nestora {

/// The layout "VARAN_LAUGH" (orientation variant), not modal, its parts scaled as dialogs
/// are and placed at the stage centre. It closes as soon as it starts: one pass from
/// "finish" to the last frame, then "dialogClose" and it removes itself. `animatinShow` is
/// set from its construction to its destruction, so a loss while it plays opens no second one.
class VaranContenerHead : public BaseVexelDialog {
public:
    static inline bool animatinShow = false;

    VaranContenerHead();
    ~VaranContenerHead() override;
    /// Starts closing (the dialog manager calls it once the head is owned).
    void start();
    void destructor() override;
    static void resetForTests() { animatinShow = false; }
};

}  // namespace nestora
