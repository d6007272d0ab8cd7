#pragma once
// A one-style text that sizes itself to what it says.

#include <string>

#include "vexel/native/NativeTextField.h"

namespace vexel {

/// A text field that shows text only: sized to its text, not selectable, not editable.
class NativeLabel : public NativeTextField {
public:
    explicit NativeLabel(const std::string& utf8 = {}, const NativeTextStyle& style = {});
};

}  // namespace vexel
