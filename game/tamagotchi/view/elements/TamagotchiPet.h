#pragma once
// The home picture of the nursery's layout.

#include "game/gui/dialogs/elements/OneLayoutElement.h"

namespace nestora {

/// "PTENEC_HOME", played once; no behaviour of its own.
class TamagotchiPet final : public OneLayoutElement {
public:
    TamagotchiPet() : OneLayoutElement("PTENEC_HOME") {}
};

}  // namespace nestora
