#pragma once
// Stands where the boosters' element will be until it is built.

#include "game/gui/fabrics/PendingElement.h"

namespace nestora {

/// Placeholder of the boosters' element for "BUBBLE_FX16": an empty container that keeps what the
/// element factory gives it. The owner's class replaces this file.
class ParticleStarsLittleColumn : public PendingElement {
public:
    ParticleStarsLittleColumn() : PendingElement("ParticleStarsLittleColumn") {}
};

}  // namespace nestora
