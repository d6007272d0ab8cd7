#pragma once
// The settings strip that dialogs nest.

#include "game/gui/dialogs/elements/OneLayoutElement.h"

namespace nestora {

/// Plays "SETUP_PANEL" once up to "finish".
class SetupPanel : public OneLayoutElement {
public:
    SetupPanel() : OneLayoutElement("SETUP_PANEL") {}
};

}  // namespace nestora
