#pragma once
// Stands where the shop's element will be until it is built.

#include "game/gui/fabrics/PendingElement.h"

namespace nestora {

/// Placeholder of the shop's element for "BIRD_BONUS": an empty container that keeps what the
/// element factory gives it. The owner's class replaces this file.
class BonusBestScore : public PendingElement {
public:
    BonusBestScore() : PendingElement("BonusBestScore") {}
};

}  // namespace nestora
