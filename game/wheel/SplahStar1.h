#pragma once
// Stands where the shop's element will be until it is built.

#include "game/gui/fabrics/PendingElement.h"

namespace nestora {

/// Placeholder of the shop's element for "STARS_SPLASH1": an empty container that keeps what the
/// element factory gives it. The owner's class replaces this file.
class SplahStar1 : public PendingElement {
public:
    SplahStar1() : PendingElement("SplahStar1") {}
};

}  // namespace nestora
