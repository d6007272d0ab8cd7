#pragma once
// The root of the display list: the design-size canvas the game draws on.

#include <cstdint>
#include <memory>

#include "vexel/display/DisplayGroup.h"
#include "vexel/events/TouchProcessor.h"

namespace vexel {

/// The root container. It has the design size the game lays out against, a background
/// colour, and the touch processor that turns raw pointer input into touch events.
/// advanceTime runs one display frame: the shared animator, then "enterFrame" to every
/// listening node on the stage. Create it with std::make_shared.
///
/// The view port is the rectangle of the window (in window pixels) the stage is shown in;
/// the renderer sets and reads it and maps window input to stage points before feeding
/// the touch processor.
class Stage : public DisplayGroup {
public:
    static constexpr double DefaultWidth = 768;
    static constexpr double DefaultHeight = 1024;

    explicit Stage(double width = DefaultWidth, double height = DefaultHeight, uint32_t color = 0x000000);

    double stageWidth() const { return stageWidth_; }
    double stageHeight() const { return stageHeight_; }
    void setStageSize(double width, double height);
    uint32_t color() const { return color_; }
    void setColor(uint32_t color) { color_ = color; }

    const Rect& viewPort() const { return viewPort_; }
    void setViewPort(const Rect& rect) { viewPort_ = rect; }

    TouchProcessor& touchProcessor() { return touches_; }

    /// One display frame of `dtMs` milliseconds.
    void advanceTime(double dtMs);

    /// Draws the whole stage.
    void render(Painter& painter);
    using DisplayNode::render;

    /// Over the stage but over no child, hits land on the stage itself.
    DisplayNode* hitTest(Point local) override;

    Stage* asStage() override { return this; }
    const Stage* asStage() const override { return this; }

private:
    double stageWidth_;
    double stageHeight_;
    uint32_t color_;
    Rect viewPort_;
    TouchProcessor touches_;
};

}  // namespace vexel
