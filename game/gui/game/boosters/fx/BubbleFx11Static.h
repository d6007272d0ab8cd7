#pragma once
// Stands where a half-moon particle effect will be until it is built.

#include "game/gui/fabrics/PendingElement.h"

namespace nestora {

/// Placeholder of a half-moon particle effect: an empty container. The owner's class replaces this file.
class BubbleFx11Static : public PendingElement {
public:
    BubbleFx11Static() : PendingElement("BubbleFx11Static") {}
    // Placeholder member the booster clips call once per frame; the particle issue builds the step.
    void animate() { ++steps_; }
    int steps() const { return steps_; }

protected:
    explicit BubbleFx11Static(std::string kind) : PendingElement(std::move(kind)) {}

private:
    int steps_ = 0;
};

}  // namespace nestora
