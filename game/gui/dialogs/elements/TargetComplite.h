#pragma once
// Stands where the in-level HUD's element will be until it is built.

#include "game/gui/fabrics/PendingElement.h"

namespace nestora {

/// Placeholder of the in-level HUD's element for "TARGET_COMPLETED": an empty container that keeps what the
/// element factory gives it. The owner's class replaces this file.
class TargetComplite : public PendingElement {
public:
    TargetComplite() : PendingElement("TargetComplite") {}
};

}  // namespace nestora
