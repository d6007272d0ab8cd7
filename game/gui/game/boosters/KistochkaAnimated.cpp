/*
 * Cycles a brush until its action, then repeats that action on the other grid cells found in the
 * window. Only the primary, which has both callbacks, makes copies; these report to nobody and
 * release themselves at "stop2". The middle callback is driven by the frame counter in
 * `afterDraw`, the finish callback by the end of the segment.
 */
#include "game/gui/game/boosters/KistochkaAnimated.h"

#include <algorithm>

#include "game/gameplay/BoosterManager.h"
#include "game/gameplay/Field.h"
#include "game/gameplay/algorithms/Finding/FindingForNippersAlgorithm.h"
#include "game/gameplay/blocks/Block.h"
#include "game/gui/game/boosters/BoosterAnimation.h"
#include "game/mobile/Config.h"

namespace nestora {

KistochkaAnimated::KistochkaAnimated()
    : BoosterEffectClip("KistochkaAnimated", "KISTOCHKA_ANIMATION", Key::Oriented) {
    playCycling("start", "loop", "loop", "goto_loop");
}

void KistochkaAnimated::action(Callback finish, MiddleCallback middle) {
    beginAction(std::move(finish), std::move(middle));
    _useSmartClean = true;
    if (onActionComplete_ && onReadyToContinue_) makeCopies();
    playSegment("action", "stop2", [this] { runOnce(onActionComplete_); });
}

void KistochkaAnimated::makeCopies() {
    auto field = Field::instance();
    if (!field) return;
    const auto grids = FindingForNippersAlgorithm().execute();
    if (!grids) return;
    const int32_t selected = BoosterManager::selectedBlockIndex();
    const bool onAGrid = std::any_of(grids->begin(), grids->end(),
                                     [selected](const DeleteObject& d) { return d.blocksIndex == selected; });
    // A brush used on a cell that is not among the found grids acts alone.
    if (!onAGrid) return;
    const double half = Config::CELL_SIZE / 2;
    for (const auto& grid : *grids) {
        // The primary already plays on the selected cell, so a copy there would double it.
        if (grid.blocksIndex == selected) continue;
        auto block = field->blockAt(grid.blocksIndex);
        if (!block) continue;
        auto at = BoosterManager::stageCoord({half, half}, block.get(), field->container().get());
        if (!at) continue;
        // The copy keeps no registry entry: it plays its action and releases itself.
        BoosterAnimation controller(std::nullopt, BoosterAnimation::Params{});
        auto copy =
            controller.NippesAnimation(static_cast<int32_t>(at->x), static_cast<int32_t>(at->y), nullptr);
        if (!copy) continue;
        KistochkaAnimated* raw = copy.get();
        // The null middle callback keeps the copy from spreading further, and the finish callback
        // is what removes it.
        copy->action([raw] { raw->release(); }, nullptr);
    }
}

void KistochkaAnimated::afterDraw() {
    // Before the action no callback is stored, so nothing happens even at high counters.
    // Afterwards a counter that jumps from 90 to 92 still triggers it, once.
    if (curFrame() >= MIDDLE_FRAME) runMiddleOnce();
}

void KistochkaAnimated::disappear(Callback then) {
    _useSmartClean = true;
    playCancel("cancel", "stop1", std::move(then));
}

}  // namespace nestora
