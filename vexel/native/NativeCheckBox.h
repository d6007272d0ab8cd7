#pragma once
// A check box with a label on its right.

#include <functional>
#include <string>

#include "vexel/native/NativeLabel.h"

namespace vexel {

/// A box that a click (press and release on it) ticks or clears; the label is part of it.
class NativeCheckBox : public NativeElement {
public:
    explicit NativeCheckBox(const std::string& label = {}, bool checked = false);

    bool checked() const { return checked_; }
    /// Sets the state without calling onChange.
    void setChecked(bool on) { checked_ = on; }
    void setLabel(const std::string& utf8) { label_.setText(utf8); }
    std::string label() const { return label_.text(); }
    void setLabelStyle(const NativeTextStyle& style) { label_.setStyle(style); }
    bool enabled = true;
    /// Called with the new state after each click.
    std::function<void(bool)> onChange;

    static constexpr double kBoxSize = 14;
    static constexpr double kGap = 6;

    Rect localBounds() const override;
    void draw(Painter& painter, const Matrix& toStage, double alpha) override;
    bool beginPress(Point local, uint32_t modifiers) override;
    void endPress(Point local, bool over) override;

private:
    NativeLabel label_;
    bool checked_;
    bool pressed_ = false;
};

}  // namespace vexel
