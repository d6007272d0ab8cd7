#pragma once
// The close button of dialogs, made of a layout.

#include "game/gui/dialogs/elements/OneLayoutElement.h"

namespace nestora {

/// Plays "BTN_CLOSE" once up to "finish"; its taps reach the dialog that holds it.
class BtnClose : public OneLayoutElement {
public:
    BtnClose() : OneLayoutElement("BTN_CLOSE") {}
};

}  // namespace nestora
