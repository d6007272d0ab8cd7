#pragma once
// The nursery's invite button.

#include "game/gui/dialogs/elements/OneLayoutElement.h"

namespace nestora {

/// "BTN_ASK_HELP": the side panel handles the tap on its "SUBSTRATE_ASK_FRIEND".
class ButtonAskHelp final : public OneLayoutElement {
public:
    ButtonAskHelp() : OneLayoutElement("BTN_ASK_HELP") {}
    /// The press squeeze takes the whole button, not the tapped part.
    void animationBtn(vexel::DisplayNode&) override { BaseConstructor::animationBtn(*this); }
};

}  // namespace nestora
