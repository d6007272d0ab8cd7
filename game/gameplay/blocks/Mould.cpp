/*
 * Handles a block that clears in groups and spreads to others, using one search for the group and
 * a second for the cells it may infect. A new mould with userChange set plays the growing clip on
 * redraw, and needDilite stays true until that clip ends. Removal can cut the growth short, so
 * both paths release the covered stone through releaseUserChange.
 */
#include "game/gameplay/blocks/Mould.h"

#include "game/config/AnimationType.h"
#include "game/config/BlockType.h"
#include "game/gameplay/algorithms/Finding/FindingForChestnutAlgorithm.h"
#include "game/gameplay/algorithms/Finding/FindingForChestnutInfectionAlgorithm.h"
#include "game/gui/fabrics/GameElementCreater.h"
#include "game/gui/game/ActionBlock.h"
#include "game/gui/game/ActionTween.h"

namespace nestora {

Mould::Mould(const nlohmann::json&) {
    Block::setType(BlockType::MOULD);
    setDeletingAvailable(
        std::vector<std::string>{"spring", "bomb", "rocket", "lost", BlockType::MOULD, "pick", "petard"});
    useUsualStrategies();
    finding = std::make_unique<FindingForChestnutAlgorithm>();
    infection_ = std::make_unique<FindingForChestnutInfectionAlgorithm>();
    mouldChange = clipSlot(ActionBlock::MOULD_BLOCK_IN, AnimationType::FROM_MOVIE, 0, 0, false);
    useUsualMoveSlots(ActionTween::LOST_ANIMATION, ActionTween::USUAL_FALL_FROM_TOP_ANIMATION);
    deleteAnimation =
        clipSlot(GameElementCreater::MOULD_BLOCK_DESTROY, AnimationType::FROM_JSON, 35, 37, false);
    staticAnimation =
        clipSlot(GameElementCreater::MOULD_BLOCK_STATIC, AnimationType::FROM_JSON, 35, 37, true);
    redraw();
}

Mould::~Mould() = default;

std::vector<DeleteObject> Mould::getBlocksForInfection() {
    if (!infection_) return {};
    auto found = infection_->execute(index());
    // A search without a result becomes an empty list, so callers need no null check.
    return found ? *found : std::vector<DeleteObject>{};
}

void Mould::redraw() {
    // Without a covered stone there is nothing to grow over, which is also the case for the
    // constructor's own call.
    if (!userChange || !mouldChange) return Block::redraw();
    if (destroyed || weak_from_this().expired()) return;
    needDilite = true;
    // The callback holds a weak pointer, so a mould freed during the clip is not kept alive or
    // touched by it.
    std::weak_ptr<Block> weak = self();
    // The clip goes over the stone, which stays in the container under the mould until the end.
    mouldChange->execute(self(), [weak] {
        if (auto m = std::static_pointer_cast<Mould>(weak.lock())) m->onInfectionEnd();
    });
}

void Mould::releaseUserChange() {
    if (!userChange) return;
    // The member is emptied before the stone leaves its parent, so a second call finds nothing to
    // release.
    auto old = std::move(userChange);
    old->removeFromParent(true);
}

void Mould::onInfectionEnd() {
    releaseUserChange();
    needDilite = false;
    if (staticAnimation) staticAnimation->execute(self());
}

// A refused deleter leaves the growing mould and its stone alone: otherwise the cell would
// keep a mould that is no longer on screen.
bool Mould::destroy(const std::string& who, double delay) {
    if (!isDeletingAvailable(who)) return false;
    releaseUserChange();
    // needDilite still being true means the growing clip has not ended, so the mould leaves the
    // screen now and does not wait for its removal animation.
    if (needDilite) removeFromParent();
    return Block::destroy(who, delay);
}

void Mould::simpleGraphics() {
    drawSquare(0x000000);
}

}  // namespace nestora
