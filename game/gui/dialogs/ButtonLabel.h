#pragma once
// The label that squashes together with a dialog's button.

#include <string>
#include <vector>

#include "game/gui/dialogs/BaseConstructor.h"

namespace nestora {

/// For the button `button`, its label part `label` when the dialog has built it; nothing for
/// any other part (the answer of `getTextFieldForAJellyButton`).
inline std::vector<BaseConstructor::NodePtr> buttonLabel(const BaseConstructor& dialog,
                                                         const std::string& partName,
                                                         const std::string& button,
                                                         const std::string& label) {
    if (partName != button) return {};
    if (auto text = dialog.part(label)) return {text};
    return {};
}

}  // namespace nestora
