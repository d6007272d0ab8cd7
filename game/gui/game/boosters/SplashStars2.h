#pragma once
// Stands where the star splash clip will be until it is built.

#include "game/gui/fabrics/PendingElement.h"

namespace nestora {

/// Placeholder of the star splash clip: an empty container. The owner's class replaces this file.
class SplashStars2 : public PendingElement {
public:
    SplashStars2() : PendingElement("SplashStars2") {}
};

}  // namespace nestora
