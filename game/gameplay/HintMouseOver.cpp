/*
 * Marks the blocks a click or an aimed booster would hit: stones of a hovered group get a
 * half-transparent mask, other marked blocks tremble. mouseOver finds the cell, show works out the
 * group, and mark keeps a record with each block's resting place; the booster path goes straight
 * to mark. A frame function moves the trembling blocks, and deselect puts everything back. Records
 * are keyed by cell and must be cleared through deselect while their blocks still matter.
 */
#include "game/gameplay/HintMouseOver.h"

#include <algorithm>
#include <stdexcept>

#include "game/AssetLib.h"
#include "game/config/BlockType.h"
#include "game/gameplay/BlocksHighlighter.h"
#include "game/gameplay/BoosterManager.h"
#include "game/gameplay/Field.h"
#include "game/gameplay/blocks/Block.h"
#include "game/gameplay/interfaces/IActivating.h"
#include "game/gameplay/interfaces/IActivatingByColor.h"
#include "game/gameplay/movement/BlocksMoverDown.h"
#include "game/gameplay/movement/BlocksMoverLeft.h"
#include "game/utils/EnterFramePlayer.h"
#include "game/utils/GameRandom.h"

namespace nestora {

namespace {
bool isStoneLike(const std::string& type) {
    return type == BlockType::STONE || type == BlockType::STONE_MANY_COLORS;
}
bool groupsByColour(const std::string& type) {
    return isStoneLike(type) || type == BlockType::EGG;
}
}  // namespace

// Held in a function static that can be empty, so destroy can drop the object and instance can
// make another later.
std::unique_ptr<HintMouseOver>& HintMouseOver::slot() {
    static std::unique_ptr<HintMouseOver> held;
    return held;
}

HintMouseOver::HintMouseOver(PassKey) {
    if (slot()) throw std::logic_error(SINGLETON_ERROR);
    // The handle captures this, so it has to leave the frame player before the object is freed, as
    // destroy does.
    shaker_ = FunctionHandle::of([this] { shakeFrame(); });
}

HintMouseOver& HintMouseOver::instance() {
    if (!slot()) slot() = std::make_unique<HintMouseOver>(PassKey{});
    return *slot();
}

// Forgets old records without restoring their blocks; call destroy first if those are still shown.
void HintMouseOver::init(int32_t cellCount) {
    auto& self = instance();
    self.curBlock_ = -1;
    self.highlighted_.clear();
    self.cellCount_ = cellCount;
}

void HintMouseOver::destroy() {
    if (!slot()) return;
    slot()->deselect();
    EnterFramePlayer::removeFunction(slot()->shaker_);
    slot().reset();
}

int32_t HintMouseOver::cells() {
    return slot() ? slot()->cellCount_ : 0;
}

bool HintMouseOver::isShaking(int32_t cell) const {
    auto it = highlighted_.find(cell);
    return it != highlighted_.end() && it->second.shaking;
}

void HintMouseOver::mouseOver(const std::shared_ptr<Block>& block) {
    auto field = Field::instance();
    if (!block || !field) return;
    const auto& cells = field->aGameField();
    auto it = std::find(cells.begin(), cells.end(), block);
    const int32_t cell = it == cells.end() ? -1 : static_cast<int32_t>(it - cells.begin());
    // Repeated hovers over one cell end here, so the group is not worked out again on each pointer
    // event.
    if (cell == curBlock_) return;
    // Cleared before the check below, so a hover refused during a booster or a movement is tried
    // again at the next event over the same cell.
    curBlock_ = -1;
    if (BoosterManager::savedBooster() || !BlocksMoverDown::isEmpty() || !BlocksMoverLeft::isEmpty()) return;
    deselect();
    // Must follow deselect, which sets the current cell to -1.
    curBlock_ = cell;
    show(block, cell);
}

void HintMouseOver::show(const std::shared_ptr<Block>& block, int32_t cell) {
    auto field = Field::instance();
    if (cell < field->begin() || cell >= field->end()) {
        curBlock_ = -1;
        return;
    }
    if (auto* a = dynamic_cast<IActivating*>(block.get()); a && !a->isActive()) return;
    auto list = field->getListForRemove(block);
    if (!list || list->empty()) return;
    auto own = std::find_if(list->begin(), list->end(),
                            [&](const DeleteObject& d) { return d.blocksIndex == cell; });
    // The hovered cell is taken out so that only its partners decide whether there is a hint. For
    // a stone in 40 with partners 41 and 49, the list becomes 41 and 49, and 40 is added back at
    // the end; a stone alone gets no marks.
    if (own != list->end()) list->erase(own);
    std::vector<int32_t> kept;
    for (const auto& entry : *list) {
        auto b = field->blockAt(entry.blocksIndex);
        if (b && b->isDeletingAvailable(block->type()) && !b->currentState())
            kept.push_back(entry.blocksIndex);
    }
    if (kept.empty()) return;
    currentBlockType_ = block->type();
    if (groupsByColour(currentBlockType_) || currentBlockType_ == BlockType::MOULD) kept.push_back(cell);
    for (int32_t c : kept) mark(field->blockAt(c), block.get());
}

// A null source means the booster path: every active block shakes and none gets a mask. With a
// source, groups joined by colour stay still and their stones get masks.
void HintMouseOver::mark(const std::shared_ptr<Block>& b, const Block* source) {
    if (!b) return;
    // The resting place is saved before any shaking, as shakeFrame and deselect both return the
    // block to it.
    Record record{b, b->x(), b->y(), false};
    const auto* activating = dynamic_cast<const IActivating*>(b.get());
    const bool active = !activating || activating->isActive();
    if (active && (!source || !groupsByColour(currentBlockType_))) record.shaking = true;
    if (source && isStoneLike(b->realType()) && !b->getChildByName(Block::_MASK_NAME)) {
        if (const auto* coloured = dynamic_cast<const IActivatingByColor*>(b.get());
            coloured && !coloured->colors().empty()) {
            const auto& colours = coloured->colors();
            auto mask = AssetLib::getMaskForHint(colours[0], colours.size() > 1 ? colours[1] : std::string());
            if (mask) {
                mask->setName(Block::_MASK_NAME);
                mask->setAlpha(0.5);
                b->addChild(mask);
            }
        }
    }
    highlighted_[b->index()] = record;
    if (record.shaking) EnterFramePlayer::addFunction(shaker_);
}

void HintMouseOver::selectFromBoosterManager(int32_t cell,
                                             const std::vector<std::shared_ptr<Block>>& blocks) {
    if (cell == curBlock_) return;
    deselect();
    curBlock_ = cell;
    // Left empty because no single block type describes a booster's targets.
    currentBlockType_.clear();
    for (const auto& b : blocks) mark(b, nullptr);
}

void HintMouseOver::shakeFrame() {
    auto& random = GameRandom::cosmetic();
    bool any = false;
    for (auto& [cell, r] : highlighted_) {
        if (!r.shaking || !r.block) continue;
        any = true;
        // Frames alternate between a step out and the way back, so the block never drifts: from
        // (140, 210) a draw of 1 gives (141, 210), and the next frame restores (140, 210).
        if (r.block->x() != r.x || r.block->y() != r.y) {
            r.block->setPosition(r.x, r.y);
            continue;
        }
        static const double dx[] = {0, 1, 0, -1}, dy[] = {-1, 0, 1, 0};
        const auto d = random.below(4);
        r.block->setPosition(r.x + dx[d], r.y + dy[d]);
    }
    // Takes itself off the frame player once no record shakes.
    if (!any) EnterFramePlayer::removeFunction(shaker_);
}

void HintMouseOver::deselect() {
    curBlock_ = -1;
    for (auto& [cell, r] : highlighted_) {
        if (!r.block) continue;
        r.block->setRightCoords();
        if (r.shaking) r.block->setPosition(r.x, r.y);
        // The idle hint uses the same mask name, so a block it still highlights keeps its mask.
        if (!BlocksHighlighter::isHighlightedBlock(r.block->index()))
            if (auto mask = r.block->getChildByName(Block::_MASK_NAME))
                r.block->removeChild(mask.get(), true);
    }
    highlighted_.clear();
    EnterFramePlayer::removeFunction(shaker_);
}

}  // namespace nestora
