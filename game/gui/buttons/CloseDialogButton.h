#pragma once
// The round close button of panels that are not built from a layout.

#include <functional>

#include "game/gui/buttons/SimpleVexelButton.h"

namespace nestora {

/// A simple button showing the dialog element "BTN_CLOSE_BODY" both up and down.
class CloseDialogButton : public SimpleVexelButton {
public:
    static inline const std::string BODY = "BTN_CLOSE_BODY";
    explicit CloseDialogButton(std::function<void()> click)
        : SimpleVexelButton(BODY, BODY, {}, std::move(click)) {}
};

}  // namespace nestora
