#pragma once
// Stands where the blocks' element will be until it is built.

#include "game/gui/fabrics/PendingElement.h"

namespace nestora {

/// Placeholder of the blocks' element for "ARROW_ANIM": an empty container that keeps what the
/// element factory gives it. The owner's class replaces this file.
class ArrowAnimation : public PendingElement {
public:
    ArrowAnimation() : PendingElement("ArrowAnimation") {}
};

}  // namespace nestora
