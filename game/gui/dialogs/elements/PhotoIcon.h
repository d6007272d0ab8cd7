#pragma once
// The placeholder face shown where a photo is still missing.

#include <memory>
#include <optional>

#include "vexel/display/DisplayGroup.h"
#include "vexel/display/FrameClip.h"

namespace nestora {

/// A plain sprite holding the clip "PHOTO_ICON" stopped at one frame, pivoted on its centre.
/// The frame is drawn once per run, when the first icon is made; every icon of the run shows
/// it. Without the clip the sprite stays empty.
class PhotoIcon : public vexel::DisplayGroup {
public:
    PhotoIcon();

    /// The clip shown, or null when the content has none.
    const std::shared_ptr<vexel::FrameClip>& clip() const { return clip_; }
    /// The frame of this run, once drawn.
    static std::optional<int> runFrame() { return frame_; }
    static void resetForTests() { frame_.reset(); }

private:
    std::shared_ptr<vexel::FrameClip> clip_;
    static inline std::optional<int> frame_;
};

}  // namespace nestora
