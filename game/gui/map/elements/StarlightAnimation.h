#pragma once
// Stands where the saga map's element will be until it is built.

#include <string>
#include <utility>

#include "game/gui/fabrics/PendingElement.h"

namespace nestora {

/// Placeholder of the saga map's element for "BLUELIGHT_ANIMATION", "GREENLIGHT_ANIMATION",
/// "PINKLIGHT_ANIMATION", "YELLOWLIGHT_ANIMATION": an empty container that keeps what the element factory
/// gives it. The owner's class replaces this file.
class StarlightAnimation : public PendingElement {
public:
    explicit StarlightAnimation(std::string layoutKey)
        : PendingElement("StarlightAnimation"), layoutKey(std::move(layoutKey)) {}

    /// Its layout key.
    std::string layoutKey;
};

}  // namespace nestora
