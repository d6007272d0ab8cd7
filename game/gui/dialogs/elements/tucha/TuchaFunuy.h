#pragma once
// Stands where the in-level HUD's element will be until it is built.

#include "game/gui/fabrics/PendingElement.h"

namespace nestora {

/// Placeholder of the in-level HUD's element for "TUCHA_FUNNY": an empty container that keeps what the
/// element factory gives it. `activate` (count the charge again) only counts its calls. The
/// owner's class replaces this file.
class TuchaFunuy : public PendingElement {
public:
    TuchaFunuy() : PendingElement("TuchaFunuy") {}
    void activate() { ++activations_; }
    int activations() const { return activations_; }

private:
    int activations_ = 0;
};

}  // namespace nestora
