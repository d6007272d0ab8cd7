#pragma once
// Stands where the in-level HUD's element will be until it is built.

#include <string>
#include <utility>

#include "game/gui/fabrics/PendingElement.h"

namespace nestora {

/// Placeholder of the in-level HUD's element for "TARGET_RED", "TARGET_GREEN", "TARGET_BLUE": an empty
/// container that keeps what the element factory gives it. The owner's class replaces this file.
class TargetColor : public PendingElement {
public:
    explicit TargetColor(std::string layoutKey)
        : PendingElement("TargetColor"), layoutKey(std::move(layoutKey)) {}

    /// Its layout key.
    std::string layoutKey;
};

}  // namespace nestora
