/*
 * Keeps the list of blocks one mover has in motion and guarantees an end for each. A move ends by
 * the block's own notice or by its time limit, and both paths go through `complete`. That sends
 * the per-block notice and, once the list is empty, the closing one.
 */
#include "game/gameplay/movement/MoverRegistry.h"

#include <algorithm>

#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/gameplay/Field.h"
#include "game/gameplay/blocks/Block.h"
#include "game/utils/Log.h"
#include "vexel/animation/Animator.h"

namespace nestora {

namespace {
constexpr double GRACE_S = 1.0;
}

void MoverRegistry::listen(Notices notices) {
    // Old entries and their time limits go before the notices are replaced, so no earlier move is
    // reported under the new names.
    stop();
    notices_ = std::move(notices);
    listener_ = VexelGlobalEventDispatcher::instance().addEventListener(
        notices_.moveComplete, [this](const GameEvent& e) {
            if (auto block = Block::fromPayload(e.data)) complete(block);
        });
}

void MoverRegistry::stop() {
    listener_.reset();
    clear();
}

void MoverRegistry::start(const std::shared_ptr<Block>& block, double delayS, const std::string& kind,
                          const nlohmann::json& extra) {
    std::weak_ptr<Block> weak = block;
    auto watchdog = vexel::Animator::shared().delayCall(
        [this, weak] {
            auto b = weak.lock();
            if (!b) return;
            Log::add("[BlocksMover] forced end of cell " + std::to_string(b->index()));
            // A delay of 0.15 s and a queued time of 0.3 s put the limit at (0.15 + 0.3 + 1.0) *
            // 1000 = 1450 ms.
            complete(b);
        },
        (delayS + queuedTime(*block, kind) + GRACE_S) * 1000.0);
    // Registered before the animation starts, because `complete` ignores blocks that are not in
    // the list.
    entries_.push_back({block, std::move(watchdog)});
    block->isMoving = true;
    block->playAnimationByType(kind, extra, delayS);
}

void MoverRegistry::complete(const std::shared_ptr<Block>& block) {
    if (!hasBlock(block.get())) return;
    auto& bus = VexelGlobalEventDispatcher::instance();
    // The block leaves the list before the notice goes out, so a handler may start it again. If a
    // handler does start a move, the check below finds the list filled and holds the closing
    // notice back.
    if (remove(block.get())) bus.dispatchEventWith(notices_.single, false, Block::payloadOf(*block));
    if (!isEmpty()) return;
    if (auto field = Field::instance()) field->sortBlocks();
    clear();
    if (notices_.beforeAll) notices_.beforeAll();
    bus.dispatchEventWith(notices_.all);
}

bool MoverRegistry::remove(const Block* block) {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [&](const Entry& e) { return e.block.get() == block; });
    if (it == entries_.end()) return false;
    // Without the cancel, the time limit would still fire for a move that has already ended.
    if (it->watchdog) it->watchdog->cancel();
    entries_.erase(it);
    return true;
}

bool MoverRegistry::hasBlock(const Block* block) const {
    if (!block) return false;
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return e.block->index() == block->index(); });
}

void MoverRegistry::clear() {
    for (auto& e : entries_)
        if (e.watchdog) e.watchdog->cancel();
    entries_.clear();
}

double MoverRegistry::queuedTime(const Block& block, const std::string& kind) {
    for (const auto& a : block.animations)
        if (a.type == kind) return a.params.value("time", 0.0);
    return 0;
}

}  // namespace nestora
