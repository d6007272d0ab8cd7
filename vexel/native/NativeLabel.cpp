/*
 * Sets up a text field that wraps, sizes itself and cannot be selected.
 */
#include "vexel/native/NativeLabel.h"

namespace vexel {

NativeLabel::NativeLabel(const std::string& utf8, const NativeTextStyle& style) : NativeTextField(0, 0) {
    setMultiline(true);
    setAutoSize(true);
    setSelectable(false);
    setStyle(style);
    setText(utf8);
}

}  // namespace vexel
