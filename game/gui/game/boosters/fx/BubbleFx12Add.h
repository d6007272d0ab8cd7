#pragma once
// Stands where a star particle effect will be until it is built.

#include "game/gui/fabrics/PendingElement.h"

namespace nestora {

/// Placeholder of a star particle effect: an empty container. The owner's class replaces this file.
class BubbleFx12Add : public PendingElement {
public:
    BubbleFx12Add() : PendingElement("BubbleFx12Add") {}
    // Placeholder member the time clip calls once per frame; the particle issue builds the step.
    void animate() { ++steps_; }
    int steps() const { return steps_; }

private:
    int steps_ = 0;
};

}  // namespace nestora
