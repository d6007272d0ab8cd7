#pragma once
// A push button of the native stage.

#include <cstdint>
#include <functional>
#include <string>

#include "vexel/native/NativeLabel.h"

namespace vexel {

/// The colours of a button in its three looks.
struct NativeButtonLook {
    uint32_t up = 0xE6E6E6;
    uint32_t hover = 0xF4F4F4;
    uint32_t down = 0xBDBDBD;
    uint32_t border = 0x7A7A7A;
    double cornerRadius = 4;
};

/// A rounded button with a centred label. A click is a press and a release both on the
/// button; it looks pressed while held and lighter while the pointer is over it.
class NativeButton : public NativeElement {
public:
    explicit NativeButton(const std::string& label = {}, double width = 80, double height = 24);

    void setLabel(const std::string& utf8);
    std::string label() const { return label_.text(); }
    void setLabelStyle(const NativeTextStyle& style);
    const NativeTextStyle& labelStyle() const { return label_.style(); }
    /// The label's text field as drawn (its size places an underline, for instance).
    const NativeLabel& labelField() const { return label_; }
    void setLook(const NativeButtonLook& look) { look_ = look; }
    void setSize(double width, double height);
    double width() const { return width_; }
    double height() const { return height_; }
    /// A disabled button looks dimmed and does not click.
    bool enabled = true;

    bool pressed() const { return pressed_; }
    bool hovered() const { return hovered_; }
    std::function<void()> onClick;

    Rect localBounds() const override { return {0, 0, width_, height_}; }
    void draw(Painter& painter, const Matrix& toStage, double alpha) override;
    bool beginPress(Point local, uint32_t modifiers) override;
    void endPress(Point local, bool over) override;
    void hoverChanged(bool hovered) override { hovered_ = hovered; }

private:
    NativeLabel label_;
    NativeButtonLook look_;
    double width_, height_;
    bool pressed_ = false;
    bool hovered_ = false;
};

}  // namespace vexel
