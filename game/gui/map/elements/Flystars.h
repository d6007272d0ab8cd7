#pragma once
// The stars flying around the player's current road point.

#include <string>

#include "game/gui/dialogs/BaseVexelDialog.h"

namespace nestora {

/// Loops the layout "FLYSTARS" from construction; its road point pauses, resumes and destroys it.
class Flystars : public BaseVexelDialog {
public:
    static inline const std::string KEY = "FLYSTARS";
    Flystars();
};

}  // namespace nestora
