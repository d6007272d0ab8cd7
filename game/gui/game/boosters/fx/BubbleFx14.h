#pragma once
// Stands where a star particle effect will be until it is built.

#include "game/gui/fabrics/PendingElement.h"

namespace nestora {

/// Placeholder of a star particle effect: an empty container. The owner's class replaces this file.
class BubbleFx14 : public PendingElement {
public:
    BubbleFx14() : PendingElement("BubbleFx14") {}
    // Placeholder member the rainbow clip calls; the particle issue gives it its work.
    void setSelfAnimated(bool on) { selfAnimated_ = on; }
    bool selfAnimated() const { return selfAnimated_; }

private:
    bool selfAnimated_ = false;
};

}  // namespace nestora
