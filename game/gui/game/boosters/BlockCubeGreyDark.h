#pragma once
// Stands where the dark cube under a cloud strike will be until it is built.

#include "game/gui/fabrics/PendingElement.h"

namespace nestora {

/// Placeholder of the dark cube under a cloud strike: an empty container. The owner's class replaces this
/// file.
class BlockCubeGreyDark : public PendingElement {
public:
    BlockCubeGreyDark() : PendingElement("BlockCubeGreyDark") {}
};

}  // namespace nestora
