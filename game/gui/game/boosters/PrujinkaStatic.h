#pragma once
// The resting spring, nested in the spring effect and shown by the spring pointer.

#include "game/gui/game/BaseVexelGameElement.h"

namespace nestora {

/// The resting spring ("BUSTER_PRUJINKA_STATIC", oriented; built by the part name
/// "PRUJINKA_STATIC"): loops for good.
class PrujinkaStatic : public ElementIngame {
public:
    PrujinkaStatic() : ElementIngame("BUSTER_PRUJINKA_STATIC", nullptr, true, true) {
        setName("PrujinkaStatic");
    }
};

}  // namespace nestora
