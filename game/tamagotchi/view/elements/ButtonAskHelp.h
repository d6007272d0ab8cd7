#pragma once
// Stands where the pet mode's element will be until it is built.

#include "game/gui/fabrics/PendingElement.h"

namespace nestora {

/// Placeholder of the pet mode's element for "BTN_ASK_HELP": an empty container that keeps what the
/// element factory gives it. The owner's class replaces this file.
class ButtonAskHelp : public PendingElement {
public:
    ButtonAskHelp() : PendingElement("ButtonAskHelp") {}
};

}  // namespace nestora
