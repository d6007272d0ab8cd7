#pragma once
// Stands where the pet mode's element will be until it is built.

#include "game/gui/fabrics/PendingElement.h"

namespace nestora {

/// Placeholder of the pet mode's element for "PITOMNIK_GLAD_INDIKATOR": an empty container that keeps what
/// the element factory gives it. The owner's class replaces this file.
class TamagotchiGladIndikator : public PendingElement {
public:
    TamagotchiGladIndikator() : PendingElement("TamagotchiGladIndikator") {}
};

}  // namespace nestora
