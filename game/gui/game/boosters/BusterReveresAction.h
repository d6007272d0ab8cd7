#pragma once
// The step-cancel booster's looping action clip nested in layouts.

#include "game/gui/game/BaseVexelGameElement.h"

namespace nestora {

/// The step cancel's action clip ("BUSTER_REVERSE_ACTION", oriented): loops for good.
class BusterReveresAction : public BaseVexelGameElement {
public:
    BusterReveresAction() : BaseVexelGameElement("BUSTER_REVERSE_ACTION", nullptr, true, true) {
        setName("BusterReveresAction");
    }
};

}  // namespace nestora
