#pragma once
// The spinner of the preloader screen, drawn from the built-in picture.

#include <memory>

#include "vexel/display/DisplayGroup.h"
#include "vexel/events/Subscription.h"

namespace vexel {
class ImageNode;
}

namespace nestora {

/// The built-in "LOADER_CLIP" centred on the clip's origin, turning 12 degrees each frame
/// while it is on the stage.
class LoaderClipMobile : public vexel::DisplayGroup {
public:
    static constexpr double DEGREES_PER_FRAME = 12;
    LoaderClipMobile();
    /// Wires the turning; call once after make_shared.
    void start();
    vexel::Rect localBounds() const override;

private:
    std::shared_ptr<vexel::ImageNode> picture_;
    vexel::Subscription frames_;
    vexel::Subscription removed_;
};

}  // namespace nestora
