#pragma once
// Stands where the shop's element will be until it is built.

#include "game/gui/fabrics/PendingElement.h"

namespace nestora {

/// Placeholder of the shop's element for "BIRD_BONUS2": an empty container that keeps what the
/// element factory gives it. The owner's class replaces this file.
class BonusBestScore2 : public PendingElement {
public:
    BonusBestScore2() : PendingElement("BonusBestScore2") {}
};

}  // namespace nestora
