#pragma once
// A flat button of the debug panel, on the native stage above the game.

#include <cstdint>
#include <functional>
#include <string>

#include "vexel/events/Subscription.h"
#include "vexel/native/NativeLabel.h"

namespace nestora {

/// A rounded 0x333333 rectangle with a centred bold label, underlined while the pointer is
/// over the button. The button draws its label itself, so every press lands on the button
/// object; `buttonMode` adds the hand pointer while it is hovered. The owner names it.
class DebugButton : public vexel::NativeElement {
public:
    static constexpr uint32_t FILL = 0x333333;
    static constexpr uint32_t LABEL_COLOUR = 0x999999;

    DebugButton(const std::string& text, double width, double height);

    /// The label's text field (its text may be changed).
    vexel::NativeLabel& label() { return label_; }
    /// The label's font size.
    int size = 10;
    void setLabelColor(uint32_t colour);
    uint32_t labelColor() const { return colour_; }
    /// Underlines the label / removes the underline.
    void hightlight() { underlined_ = true; }
    void downlight() { underlined_ = false; }
    bool underlined() const { return underlined_; }
    void setButtonMode(bool on);
    bool buttonMode() const { return buttonMode_; }
    /// Runs `action` on every click of the button (replacing the one before; none: no action).
    void setOnClick(std::function<void()> action);
    /// The corner radius of the rounded rectangle.
    double cornerRadius() const;

    vexel::Rect localBounds() const override { return {0, 0, width_, height_}; }
    void draw(vexel::Painter& painter, const vexel::Matrix& toStage, double alpha) override;
    void hoverChanged(bool hovered) override;

private:
    void restyle();

    vexel::NativeLabel label_;
    double width_, height_;
    uint32_t colour_ = LABEL_COLOUR;
    bool underlined_ = false;
    bool buttonMode_ = false;
    vexel::Subscription click_;
};

}  // namespace nestora
