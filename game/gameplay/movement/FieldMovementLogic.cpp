/*
 * Drives the field to rest by alternating fall and slide passes. A pass changes cells first and
 * then registers the moved blocks with a mover; the mover's events call back here for the next
 * pass. Falls take priority: a slide is tried only while the fall registry is empty, and the
 * settle step needs both registries empty. Each early return therefore leaves the work to the
 * event that ends the running moves.
 */
#include "game/gameplay/movement/FieldMovementLogic.h"

#include <algorithm>
#include <map>

#include "game/config/AnimationType.h"
#include "game/config/BlockType.h"
#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/gameplay/Field.h"
#include "game/gameplay/LevelCompleteSystem.h"
#include "game/gameplay/blocks/Block.h"
#include "game/gameplay/movement/BlockActivator.h"
#include "game/gameplay/movement/BlocksMoverDown.h"
#include "game/gameplay/movement/BlocksMoverLeft.h"
#include "game/utils/GameUtils.h"

namespace nestora {

namespace {
// A stopper ends the upward walk of a fall, so blocks above it don't drop into gaps beneath it.
bool isStopper(const std::shared_ptr<Block>& b) {
    return b && GameUtils::isBlockForLeftMoving(b->type());
}
}  // namespace

// `start` runs after construction because `shared_from_this` needs an owning `shared_ptr`, which
// doesn't exist yet inside the constructor.
std::shared_ptr<FieldMovementLogic> FieldMovementLogic::create(const std::shared_ptr<Field>& field) {
    std::shared_ptr<FieldMovementLogic> logic(new FieldMovementLogic(field));
    logic->start();
    return logic;
}

FieldMovementLogic::~FieldMovementLogic() {
    stop();
}

void FieldMovementLogic::start() {
    if (listening()) return;
    auto& bus = VexelGlobalEventDispatcher::instance();
    // Handlers hold only a weak reference, so the subscriptions don't keep the logic alive, and an
    // event arriving after its end does nothing.
    std::weak_ptr<FieldMovementLogic> weak = shared_from_this();
    auto on = [&](const std::string& type, auto handler) {
        return bus.addEventListener(type, [weak, handler](const GameEvent& e) {
            if (auto self = weak.lock()) handler(*self, e);
        });
    };
    allDown_ = on(EngineEvents::ALL_BLOCKS_DOWN,
                  [](FieldMovementLogic& s, const GameEvent&) { s.onAllBlocksDown(); });
    allLeft_ = on(EngineEvents::ALL_BLOCKS_LEFT,
                  [](FieldMovementLogic& s, const GameEvent&) { s.onAllBlocksLeft(); });
    singleDown_ = on(EngineEvents::SINGLE_BLOCK_DOWN, [](FieldMovementLogic& s, const GameEvent& e) {
        s.onSingleBlockDown(Block::fromPayload(e.data));
    });
    singleLeft_ = on(EngineEvents::SINGLE_BLOCK_LEFT, [](FieldMovementLogic& s, const GameEvent& e) {
        s.onSingleBlockLeft(Block::fromPayload(e.data));
    });
}

void FieldMovementLogic::stop() {
    allDown_.reset();
    allLeft_.reset();
    singleDown_.reset();
    singleLeft_.reset();
}

void FieldMovementLogic::destroy() {
    stop();
    field_.reset();
}

// Reduces the empty cells to those a fall has to start from: the lowest gap of each column, and
// any gap with unbroken blocks beneath it down to a stopper. Take gaps 9 and 36, a plain block at
// 18 and a stopper at 27: 36 is the lowest, and 9 is kept because the walk meets 27 through 18.
// Without the stopper, 36 alone would do, as its upward walk also covers the blocks above 9. The
// field must be alive; `moveAllDown` checks that.
std::vector<int32_t> FieldMovementLogic::keptGaps(const std::vector<int32_t>& cells) const {
    auto field = field_.lock();
    std::map<int32_t, int32_t> lowest;
    for (int32_t c : cells) {
        auto& l = lowest.try_emplace(c % 9, c).first->second;
        l = std::max(l, c);
    }
    const auto length = static_cast<int32_t>(field->aGameField().size());
    std::vector<int32_t> kept;
    for (int32_t c : cells) {
        bool keep = lowest[c % 9] == c;
        for (int32_t j = c + 9; !keep && j < length; j += 9) {
            auto b = field->blockAt(j);
            if (!b) break;
            keep = isStopper(b);
        }
        if (keep && std::find(kept.begin(), kept.end(), c) == kept.end()) kept.push_back(c);
    }
    std::sort(kept.begin(), kept.end(),
              [](int32_t a, int32_t b) { return a % 9 != b % 9 ? a % 9 < b % 9 : a < b; });
    return kept;
}

void FieldMovementLogic::moveAllDown(std::optional<std::vector<int32_t>> cells) {
    auto field = field_.lock();
    if (!field) return;
    if (!cells) {
        cells.emplace();
        const int32_t from = field->isYellowLevel() ? 0 : field->begin();
        for (int32_t i = from; i < field->end(); ++i)
            if (!field->blockAt(i)) cells->push_back(i);
    }
    if (cells->empty()) return;
    for (int32_t gap : keptGaps(*cells)) {
        // The list was made before any block moved, so an earlier fall in this pass may have
        // filled the gap.
        if (field->blockAt(gap)) continue;
        // For a gap in the top row the start index is negative, for example 4 - 9 = -5, and
        // nothing is collected.
        auto falling = moveTopCellDown(gap - 9);
        if (!falling.empty()) BlocksMoverDown::moveBlocksAnimations(std::move(falling));
    }
}

// Walks up the column from the given cell. Going bottom to top lets a lower block leave its cell
// before the one above tries to drop. Empty cells, blocks already falling and blocks that answer
// -1 are passed over; a stopper ends the walk.
std::vector<std::shared_ptr<Block>> FieldMovementLogic::moveTopCellDown(int32_t index) {
    std::vector<std::shared_ptr<Block>> collected;
    auto field = field_.lock();
    if (!field) return collected;
    for (int32_t i = index; i >= 0; i -= 9) {
        auto b = field->blockAt(i);
        if (!b) continue;
        if (isStopper(b)) break;
        if (BlocksMoverDown::hasBlock(b.get()) || b->moveBottom() == -1) continue;
        collected.push_back(b);
    }
    return collected;
}

void FieldMovementLogic::moveAllLeft() {
    auto field = field_.lock();
    if (!field || field->end() < 9) return;
    const int32_t lowestRow = (field->isYellowLevel() ? 0 : field->begin()) / 9;
    for (int32_t row = (field->end() - 9) / 9; row >= lowestRow; --row) {
        // Column 0 has nowhere to slide. Going left to right lets a stack that moves vacate its
        // column before the next one is tried.
        for (int32_t col = 1; col < 9; ++col) {
            const int32_t cell = row * 9 + col;
            if (!field->blockAt(cell) || !field->isBlockVisible(cell)) continue;
            auto stack = moveRightCellLeft(cell);
            if (!stack.empty()) BlocksMoverLeft::moveBlocksAnimations(std::move(stack));
        }
    }
}

// Collects an upright stack from the given cell upwards. Unlike the fall walk, it ends at the
// first cell that is empty, falling or unable to slide, so blocks above a gap stay in place.
std::vector<std::shared_ptr<Block>> FieldMovementLogic::moveRightCellLeft(int32_t index) {
    std::vector<std::shared_ptr<Block>> collected;
    auto field = field_.lock();
    if (!field) return collected;
    for (int32_t i = index; i >= 0 && i < field->end() && i % 9 != 0; i -= 9) {
        auto b = field->blockAt(i);
        if (!b || BlocksMoverDown::hasBlock(b.get()) || b->moveLeft() == -1) break;
        collected.push_back(b);
    }
    return collected;
}

bool FieldMovementLogic::allMovedToDown() const {
    return BlocksMoverDown::isEmpty();
}

bool FieldMovementLogic::allMovedToLeft() const {
    return BlocksMoverLeft::isEmpty();
}

void FieldMovementLogic::handleGameEnd() {
    LevelCompleteSystem::handleGameEnd();
}

void FieldMovementLogic::settleLanded(const std::shared_ptr<Block>& block, const char* wobble) {
    // Registration goes by cell index, and a landed block may have been sent off again by the time
    // this runs. Settling it then would clear `isMoving` in the middle of its new move.
    if (!block || BlocksMoverDown::hasBlock(block.get()) || BlocksMoverLeft::hasBlock(block.get())) return;
    if (block->realType() != BlockType::NESTLING) block->setRightCoords();
    block->isMoving = false;
    block->playAnimationByType(wobble);
}

void FieldMovementLogic::onSingleBlockDown(const std::shared_ptr<Block>& block) {
    BlockActivator::activateBlockIfAvaible(block);
    // The new fall starts before the block is settled, so `settleLanded` can see whether this
    // block is moving again.
    if (BlockActivator::isActivate) moveAllDown();
    settleLanded(block, AnimationType::JELLY_DOWN.c_str());
}

void FieldMovementLogic::onSingleBlockLeft(const std::shared_ptr<Block>& block) {
    settleLanded(block, AnimationType::JELLY_SIDE.c_str());
}

void FieldMovementLogic::onAllBlocksDown() {
    auto field = field_.lock();
    if (!field) return;
    if (!field->waitingAnimalsToAdd().empty()) field->addAnimals();
    moveAllDown();
    if (allMovedToDown()) {
        // Activation waits until nothing falls, and may itself empty cells, which calls for
        // another fall before any slide.
        BlockActivator::activateAllAvaibleBlocks(*field);
        if (BlockActivator::isActivate) moveAllDown();
    }
    if (allMovedToDown()) {
        moveAllLeft();
        tryOnAllBlocksMovementComplete();
    }
}

void FieldMovementLogic::onAllBlocksLeft() {
    moveAllDown();
    if (allMovedToDown()) {
        moveAllLeft();
        tryOnAllBlocksMovementComplete();
    }
}

void FieldMovementLogic::tryOnAllBlocksMovementComplete() {
    auto field = field_.lock();
    if (!field || !allMovedToDown() || !allMovedToLeft()) return;
    if (field->needDoAction()) {
        // Cleared before the action runs, so the owed step is done once even if the action leads
        // back here.
        field->setNeedDoAction(false);
        field->doActionEveryStep();
    }
    BlockActivator::activateAllAvaibleBlocks(*field);
    if (BlockActivator::isActivate) moveAllDown();
    if (!allMovedToDown()) return;
    moveAllLeft();
    if (!allMovedToLeft()) return;
    handleGameEnd();
    field->fillEmptyCells();
    // Refilling can set blocks falling. In that case the step ends here and is reached again
    // through the fall's last notice; the second game-end check runs only on a field where no fall
    // is left.
    moveAllDown();
    if (!allMovedToDown()) return;
    field->setNestlingTremor();
    handleGameEnd();
}

}  // namespace nestora
