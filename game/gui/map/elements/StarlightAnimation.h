#pragma once
// The looping light around the player's current road point.

#include <string>

#include "game/gui/dialogs/BaseVexelDialog.h"

namespace nestora {

/// Loops the layout named like its part ("BLUELIGHT_ANIMATION", "GREENLIGHT_ANIMATION",
/// "PINKLIGHT_ANIMATION", "YELLOWLIGHT_ANIMATION") from construction; its road point pauses,
/// resumes and destroys it.
class StarlightAnimation : public BaseVexelDialog {
public:
    explicit StarlightAnimation(const std::string& layoutKey);

    /// Its layout key.
    std::string layoutKey;
};

}  // namespace nestora
