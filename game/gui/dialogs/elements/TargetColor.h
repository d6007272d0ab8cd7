#pragma once
// A coloured goal mark of the result dialogs.

#include <string>

#include "game/gui/dialogs/elements/OneLayoutElement.h"

namespace nestora {

/// A goal mark ("TARGET_RED" missed, "TARGET_GREEN" reached, "TARGET_BLUE"): its layout key is
/// the part name; it plays to "finish".
class TargetColor : public OneLayoutElement {
public:
    explicit TargetColor(const std::string& layoutKey) : OneLayoutElement(layoutKey), layoutKey(layoutKey) {}

    /// Its layout key.
    std::string layoutKey;
};

}  // namespace nestora
