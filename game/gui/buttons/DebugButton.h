#pragma once
// The flat button of the developer panels on the native stage.

#include <cstdint>
#include <string>

#include "vexel/native/NativeButton.h"

namespace nestora {

/// A rounded rectangle in 0x333333 (corner radii a quarter of its width and height) with a
/// centred bold label in 0x999999, underlined while the pointer is over it. The owner names
/// the button; its label can change, its name does not.
class DebugButton : public vexel::NativeButton {
public:
    static constexpr int size = 10;
    static constexpr uint32_t LABEL_COLOR = 0x999999;
    static constexpr uint32_t BODY_COLOR = 0x333333;

    DebugButton(const std::string& label, double width, double height);

    /// Redraws the label in the colour.
    void setLabelColor(uint32_t rgb);
    uint32_t labelColor() const { return labelStyle().colour; }
    /// Underlines the label, or takes the underline away (pointer over and out).
    void hightlight() { underlined_ = true; }
    void downlight() { underlined_ = false; }
    bool underlined() const { return underlined_; }
    /// The hand pointer and a label that reacts to the pointer; a desktop shows no hand.
    bool buttonMode = false;

    void hoverChanged(bool hovered) override;
    void draw(vexel::Painter& painter, const vexel::Matrix& toStage, double alpha) override;

private:
    bool underlined_ = false;
};

}  // namespace nestora
