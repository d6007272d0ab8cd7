#pragma once
// Stands where the boosters' element will be until it is built.

#include "game/gui/fabrics/PendingElement.h"

namespace nestora {

/// Placeholder of the boosters' element for "BUBBLE_FX18", "BUBBLE_FX19": an empty container that keeps what
/// the element factory gives it. The owner's class replaces this file.
class ParticleStarsNoisCircle : public PendingElement {
public:
    ParticleStarsNoisCircle() : PendingElement("ParticleStarsNoisCircle") {}
};

}  // namespace nestora
