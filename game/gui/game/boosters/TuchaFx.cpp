/*
 * Runs the cloud's entry, strike and exit, and hides the struck blocks while dark cubes cover
 * them. setDestroyableIndexes() supplies the row list, which refreshRowMarks() turns into visible
 * or hidden marks, again whenever a new mark part appears. During a strike afterDraw() fires the
 * two frame callbacks and then lets darken() set block opacity from the cubes. The blocks belong
 * to the field as well, so restoreRows() gives their opacity back before the list is replaced
 * mid-strike, at the strike's end and on destruction.
 */
#include "game/gui/game/boosters/TuchaFx.h"

#include <functional>

#include "game/gameplay/Field.h"
#include "game/gameplay/blocks/Block.h"
#include "game/gameplay/blocks/Frog.h"
#include "game/gui/game/BaseVexelGameElement.h"
#include "vexel/display/FrameClip.h"

namespace nestora {

namespace {

bool isFrog(const std::shared_ptr<Block>& block) {
    return dynamic_cast<const Frog*>(block.get()) != nullptr;
}

/// The first descendant of that name, depth first.
std::shared_ptr<vexel::DisplayNode> findDeep(const vexel::DisplayNode& node, const std::string& name) {
    // A node that is not a group has no children and ends the descent. The starting node's own
    // name is not tested.
    const auto* group = dynamic_cast<const vexel::DisplayGroup*>(&node);
    if (!group) return nullptr;
    for (const auto& child : group->children()) {
        if (child->name() == name) return child;
        if (auto found = findDeep(*child, name)) return found;
    }
    return nullptr;
}

}  // namespace

TuchaFx::TuchaFx() : BoosterEffectClip("TuchaFx", "TUCHA_FX", Key::Oriented) {
    playSegment("tucha_in", KEY_PAUSE);
}

void TuchaFx::bigBadaBoom(Callback onEnd, Callback onFrame42, Callback onFrame50) {
    onBoomComplete_ = std::move(onEnd);
    onTurnToBlack_ = std::move(onFrame42);
    onReadyToSlideBlocks_ = std::move(onFrame50);
    fireing_ = true;
    acting_ = true;
    playSegment("tucha_action", "finishHim", [this] {
        // Cleared before the rows are restored, so a later afterDraw does not darken them again;
        // the end callback then finds the blocks restored.
        fireing_ = false;
        restoreRows();
        runOnce(onBoomComplete_);
    });
}

void TuchaFx::action(Callback finish, MiddleCallback middle) {
    // An empty middle must stay an empty Callback: wrapping it would pass the test in afterDraw
    // and then call nothing. The cloud has no progress to report, so the value is nullopt.
    Callback atStrike = middle ? Callback([middle] { middle(std::nullopt); }) : nullptr;
    bigBadaBoom(std::move(finish), std::move(atStrike), nullptr);
}

void TuchaFx::disappear(Callback then) {
    playSegment("tucha_out", "stop", [this, then] { endCancel(then); });
}

void TuchaFx::setDestroyableIndexes(std::vector<std::shared_ptr<Block>> rows) {
    // Blocks the old list darkened and the new one spares must not stay hidden.
    if (fireing_) restoreRows();
    destroyableIndexes_ = std::move(rows);
    // Tells "no list given yet" from an empty list; until it is set the marks keep the visibility
    // the clip gave them.
    hasRows_ = true;
    refreshRowMarks();
}

void TuchaFx::afterDraw() {
    if (curFrame() == 42 && onTurnToBlack_)
        runOnce(onTurnToBlack_);
    else if (curFrame() == 50 && onReadyToSlideBlocks_)
        runOnce(onReadyToSlideBlocks_);
    // Either callback may destroy this effect, so its state is checked again before the blocks are
    // touched.
    if (isDestroyed()) return;
    if (fireing_) darken();
}

void TuchaFx::refreshRowMarks() {
    if (!hasRows_) return;
    // Part names count from 1 and the list from 0: entry 0 belongs to LIGHTING4__1 and
    // BLOCK_CUBE_GREY_DARK__1. Parts or objects absent from the current frame are skipped.
    for (size_t n = 1; n <= destroyableIndexes_.size(); ++n) {
        const auto& block = destroyableIndexes_[n - 1];
        if (auto holder = part(LIGHTING + std::to_string(n)))
            if (auto object = holder->object()) object->setVisible(block != nullptr);
        // A frog is struck by lightning but gets no dark cube, and darken() leaves its opacity
        // alone for the same reason.
        if (auto holder = part(DARK_CUBE + std::to_string(n)))
            if (auto object = holder->object()) object->setVisible(block && !isFrog(block));
    }
}

void TuchaFx::darken() {
    for (size_t i = 0; i < destroyableIndexes_.size(); ++i) {
        const auto& block = destroyableIndexes_[i];
        if (!block || isFrog(block)) continue;
        auto cube = part(DARK_CUBE + std::to_string(i + 1));
        auto body = cube ? findDeep(*cube, DARK_BODY) : nullptr;
        // With no cube body on this frame nothing covers the block, so it has to be visible.
        if (!body) {
            block->setAlpha(1);
            continue;
        }
        const double parentAlpha = body->parent() ? body->parent()->alpha() : 1;
        // Only a fully opaque cube hides its block. Body 1 under parent 1 gives block alpha 0,
        // while body 1 under parent 0.5 gives 0.5 and leaves the block at 1. Just the direct
        // parent's alpha is counted.
        block->setAlpha(body->alpha() * parentAlpha == 1 ? 0 : 1);
    }
}

void TuchaFx::restoreRows() {
    auto field = Field::instance();
    for (const auto& block : destroyableIndexes_) {
        // A listed block may have left the field during the strike; it is changed only if the
        // field still holds that very block at its index.
        if (!block || !field || field->blockAt(block->index()) != block) continue;
        block->setAlpha(1);
    }
}

void TuchaFx::onNewElementAdded(const std::string& partName) {
    if (partName.rfind("LIGHTING4", 0) == 0) {
        // Marks that arrive after the list was set were not there for the earlier refresh, so the
        // list is applied again.
        refreshRowMarks();
    } else if (partName.rfind("BLOCK_CUBE_GREY_DARK", 0) == 0) {
        if (auto cube = partObject<BaseVexelGameElement>(partName)) cube->dontRewind = true;
        refreshRowMarks();
    } else if (partName.rfind("BUBBLE_FX10", 0) == 0) {
        setPartVisible(partName, false);
    }
    startMovie(partObject<vexel::FrameClip>(partName));
}

void TuchaFx::destructor() {
    if (isDestroyed()) return;
    // Must come before the list is cleared, or blocks hidden by an unfinished strike would stay
    // transparent.
    restoreRows();
    onBoomComplete_ = nullptr;
    onTurnToBlack_ = nullptr;
    onReadyToSlideBlocks_ = nullptr;
    destroyableIndexes_.clear();
    BoosterEffectClip::destructor();
}

}  // namespace nestora
