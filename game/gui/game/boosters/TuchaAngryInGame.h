#pragma once
// Stands where the angry cloud clip of a level will be until it is built.

#include "game/gui/fabrics/PendingElement.h"

namespace nestora {

/// Placeholder of the angry cloud clip of a level: an empty container. The owner's class replaces this file.
class TuchaAngryInGame : public PendingElement {
public:
    TuchaAngryInGame() : PendingElement("TuchaAngryInGame") {}
};

}  // namespace nestora
