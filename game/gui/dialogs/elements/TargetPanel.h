#pragma once
// The static goal picture of the score panel on "green" and "golden" levels.

#include <string>

#include "game/gui/dialogs/elements/OneLayoutElement.h"

namespace nestora {

/// The target panel ("TARGET_PANEL"): plays its layout to "finish"; nothing else.
class TargetPanel : public OneLayoutElement {
public:
    static inline const std::string KEY = "TARGET_PANEL";
    TargetPanel() : OneLayoutElement(KEY) {}
};

}  // namespace nestora
