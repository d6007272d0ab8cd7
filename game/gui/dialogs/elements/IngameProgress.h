#pragma once
// The target marker of the percent bar: the share of blocks to clear, in percent.

#include <string>

#include "game/gui/dialogs/BaseVexelElement.h"

namespace nestora {

/// The marker ("INGAME_PROGRESS") on the percent bar of a "green" level: it draws its layout at
/// construction, reads "0%" and then shows what `setTextProgress` gives it.
class IngameProgress : public BaseVexelElement {
public:
    static inline const std::string KEY = "INGAME_PROGRESS";
    static inline const std::string TEXT_PART = "TEXT_INGAME_PROGRESS";

    IngameProgress();

    /// Shows text + "%".
    void setTextProgress(const std::string& text);
};

}  // namespace nestora
