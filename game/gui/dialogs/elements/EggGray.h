#pragma once
// Stands where the friends and mail dialogs' element will be until it is built.

#include <string>
#include <utility>

#include "game/gui/fabrics/PendingElement.h"

namespace nestora {

/// Placeholder of the friends and mail dialogs' element for "EGG_GREY_1", "EGG_GREY1": an empty container
/// that keeps what the element factory gives it. The owner's class replaces this file.
class EggGray : public PendingElement {
public:
    explicit EggGray(std::string layoutKey) : PendingElement("EggGray"), layoutKey(std::move(layoutKey)) {}

    /// Its layout key.
    std::string layoutKey;
};

}  // namespace nestora
