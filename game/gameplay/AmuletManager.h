#pragma once
// The amulet effects that act on the running level: the prosperity marks and the visibility preview.

#include <cstdint>
#include <memory>

#include "vexel/events/Subscription.h"

namespace vexel {
class DisplayGroup;
class TouchEvent;
class Tween;
}  // namespace vexel

namespace nestora {

/// Static holder of the in-level amulet effects. The prosperity amulet gives stones a
/// multiplier of 3 (`calcMultiply` at purchase). The visibility amulet's preview slides the
/// field's blocks up to show the rows of a tall level below the window, holds 2 s and slides
/// back, at most `Config::COUNT_OF_VISIBILITY` times a level; the field is stopped meanwhile,
/// rows are streamed in and out of the display as they pass, and a tap on the field makes the
/// rest run twice as fast. `lockAmuletVisibility` (also held by the level's intro scroll)
/// refuses new previews and the cloud's taps.
class AmuletManager final {
public:
    AmuletManager() = delete;

    /// Pixels of one row, and the hold at the far end of a preview.
    static constexpr double ROW_PX = 70;
    static constexpr double HOLD_MS = 2000;

    /// Previews used in this level.
    static inline int32_t countVisibility = 0;
    /// Set while a preview or the intro scroll moves the field.
    static inline bool lockAmuletVisibility = false;

    /// The amulet slot is shown: no preview used yet.
    static void init();
    /// End of the level: count and lock cleared, the running preview (only it) stopped.
    static void destroy();
    /// Every stone of the field (all rows, shown or not) gets multiplier 3; nothing without a field.
    static void calcMultiply();
    /// Every stone of multiplier 2 gets 3.
    static void amuletOfProsperity();
    /// Starts a preview of the rows below the window.
    static void amuletOfVisibility();
    /// The slot's tap: a preview when unlocked, fewer than three used and the level taller than 9 rows.
    static void onAmuletTouch(const vexel::TouchEvent& event);

    /// The running (or last) preview's movement, the tap layer, and the last edge row streamed.
    static const std::shared_ptr<vexel::Tween>& previewAnimation();
    static const std::shared_ptr<vexel::DisplayGroup>& tapLayer();
    static int32_t remainingRows();

    static void resetForTests();

private:
    struct Preview;
    static Preview& preview();
    static void streamRows();
    static void complete();
    static void onLevelEnd();
    static void addTapLayer();
    static void removeTapLayer();
    static void onTapLayerTouch(const vexel::TouchEvent& event);
};

}  // namespace nestora
