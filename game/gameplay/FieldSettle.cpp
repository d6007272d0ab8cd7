// Settling after a removal: falls, hatched nestlings, the blue refill, rising rows on yellow
// levels, the top row dropped as lost and what follows a scroll.

#include <algorithm>

#include "game/config/AnimationType.h"
#include "game/config/BlockType.h"
#include "game/config/LevelType.h"
#include "game/config/StateType.h"
#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/figures/levels/IPetLost.h"
#include "game/figures/levels/LevelInfo.h"
#include "game/gameplay/Field.h"
#include "game/gameplay/LevelCompleteSystem.h"
#include "game/gameplay/blocks/Block.h"
#include "game/gameplay/blocks/BlockFactory.h"
#include "game/gameplay/blocks/Nestling.h"
#include "game/gameplay/data/AnimationInfo.h"
#include "game/gameplay/data/BlockInfo.h"
#include "game/gameplay/movement/BlockActivator.h"
#include "game/gameplay/movement/BlocksMoverDown.h"
#include "game/gameplay/movement/BlocksMoverLeft.h"
#include "game/gameplay/movement/FieldMovementLogic.h"
#include "game/gameplay/states/StateBase.h"
#include "game/gui/DisplayManager.h"
#include "game/gui/game/boosters/KeyFx.h"
#include "game/mobile/Config.h"
#include "game/utils/GameRandom.h"
#include "game/utils/GameUtils.h"
#include "game/utils/Log.h"
#include "vexel/events/TouchEvent.h"

namespace nestora {

namespace {

// Cells in a row, so a cell's index is row * W + column and adding W goes one row down: cell 20 is
// row 2, column 2, and cell 29 lies right under it. The height checks on realHeight use the same 9
// as a number of rows.
constexpr int32_t W = 9;
constexpr double CELL = 70;
constexpr double SECOND_NESTLING_CHANCE = 0.3;
// Used when the last refill left nestlings on the field and none of them remain; fillEmptyCells
// picks between this, a sure nestling and none at all.
constexpr double LATER_NESTLING_CHANCE = 0.75;

void sendLostNestlings() {
    VexelGlobalEventDispatcher::instance().dispatchEventWith(
        EngineEvents::LOOSE_GAME_END, false,
        nlohmann::json{{"reason", EngineEvents::MANY_LOSTED_EGGS}, {"needCheckWin", true}});
}

// Matches by pointer identity against the blocks the key effect holds now; an empty cell never
// matches.
bool isOpenedByKey(const std::shared_ptr<Block>& b) {
    return b && std::find(KeyFx::blokcsAnimamtion.begin(), KeyFx::blokcsAnimamtion.end(), b) !=
                    KeyFx::blokcsAnimamtion.end();
}

}  // namespace

// One settling pass, run in strict order: falls, hatched nestlings, activation, shift to the left,
// refill. A later stage starts only when the earlier one left nothing moving, so the state is
// asked again after each call that may have started new movement.
void Field::applyMovement() {
    auto logic = movementLogic_;
    if (!logic) return;
    // Holds the field for the whole pass, as the calls below may lead to the end of the level and
    // drop other owners; the local logic pointer does the same for the movement object.
    auto keep = std::static_pointer_cast<Field>(shared_from_this());
    logic->moveAllDown(removedList_);
    if (logic->allMovedToDown()) {
        addAnimals();
        BlockActivator::activateAllAvaibleBlocks(*this);
        if (BlockActivator::isActivate) logic->moveAllDown();
    }
    // Asked afresh because the nestlings or activated blocks above may have started falls. The
    // refill then waits for a pass in which the shift to the left also finds nothing to move.
    if (logic->allMovedToDown() && logic->allMovedToLeft()) {
        logic->moveAllLeft();
        if (logic->allMovedToLeft()) {
            fillEmptyCells();
            logic->handleGameEnd();
            logic->tryOnAllBlocksMovementComplete();
        }
    }
    removedList_.clear();
    logic->handleGameEnd();
}

// Counts over the whole field, including rows outside the window, and by realType, so a nestling
// under a state is counted too.
int32_t Field::numNestlingsOnField() const {
    return static_cast<int32_t>(std::count_if(aGameField_.begin(), aGameField_.end(), [](const auto& b) {
        return b && GameUtils::typeIsNestling(b->realType());
    }));
}

std::shared_ptr<Block> Field::newRefillBlock(int32_t cell) {
    auto& random = GameRandom::gameplay();
    if (levelInfo_->validCalculateSpecialBlock()) {
        const int32_t percent = levelInfo_->pracentSpecialBlock;
        // A percent of 20 picks a special block for draws of 0.8 and up. Zero or less picks one
        // without drawing, so the gameplay random sequence does not advance here.
        if (percent <= 0 || random.unit() * 100 >= 100 - percent) {
            nlohmann::json record =
                BlockFactory::getRandomBlocObjectInIndex(BlockFactory::getRandomBlockIndex());
            BlockInfo::setRandomColorAsSmart(record, cell);
            return BlockFactory::create(record, cell);
        }
    }
    return BlockFactory::create(
        nlohmann::json{{"type", BlockType::STONE}, {"color", GameUtils::getRandomColorForBlock(cell)}}, cell);
}

// Only blue levels get new blocks, and only while both movers are idle, since a block still
// travelling would make the empty cells unreliable. The activation at the end runs for every level
// type.
void Field::fillEmptyCells() {
    if (!levelInfo_) return;
    if (levelInfo_->type == LevelType::BLUE && BlocksMoverDown::isEmpty() && BlocksMoverLeft::isEmpty()) {
        auto& random = GameRandom::gameplay();
        // No nestling after the last refill gives chance 1; one still on the field gives -1, which
        // no draw from zero up can pass; otherwise the last ones are gone and 0.75 applies.
        const double chance =
            lastNestlingsNumOnField_ == 0 ? 1 : (numNestlingsOnField() > 0 ? -1 : LATER_NESTLING_CHANCE);
        int32_t nestlings = 0;
        if (random.unit() < chance) {
            nestlings = 1;
            if (random.unit() <= SECOND_NESTLING_CHANCE) nestlings = 2;
        }
        // Columns left to right, each down to its first block; a column empty to the window's
        // bottom is the last one filled this time (the next refill takes the columns right of it).
        std::vector<int32_t> cells;
        // With column 0 open for two cells, column 1 full and column 2 empty to the bottom, the
        // list gets two cells, none, then all of column 2, and the scan stops there.
        for (int32_t col = 0; col < W; ++col) {
            bool emptyToBottom = true;
            for (int32_t cell = begin_ + col; cell < end_; cell += W) {
                if (blockAt(cell)) {
                    emptyToBottom = false;
                    break;
                }
                cells.push_back(cell);
            }
            if (emptyToBottom) break;
        }
        std::vector<std::shared_ptr<Block>> created;
        while (!cells.empty()) {
            int32_t cell;
            std::shared_ptr<Block> block;
            // Nestlings choose first, at random among all free cells; the remaining cells are then
            // filled in list order. Each turn erases its cell before the block is checked, so the
            // loop ends even if the factory returns null.
            if (nestlings > 0) {
                const auto pick = random.below(static_cast<uint32_t>(cells.size()));
                cell = cells[pick];
                cells.erase(cells.begin() + pick);
                block = BlockFactory::create(nlohmann::json{{"type", BlockType::NESTLING}}, cell);
                --nestlings;
            } else {
                cell = cells.front();
                cells.erase(cells.begin());
                block = newRefillBlock(cell);
            }
            if (!block) continue;
            aGameField_[static_cast<size_t>(cell)] = block;
            created.push_back(block);
        }
        if (!created.empty()) {
            // All new blocks start higher by the same distance and fall for the same time, so they
            // keep their formation. With the lowest at y 140, rows is 3 and the shift 210: that
            // block starts at -70 and one meant for y 0 starts at -210.
            double lowest = 0;
            for (const auto& b : created) lowest = std::max(lowest, b->y());
            const double rows = (lowest + CELL) / CELL;
            for (const auto& b : created) {
                // The animation must take its target y before setY moves the block up, or it would
                // end at the raised position.
                b->addAnimation(AnimationInfo(AnimationType::DOWN, rows * Config::ANIMATION_SPEED,
                                              nlohmann::json{{"alpha", 1}, {"y", b->y()}}));
                b->setY(b->y() - lowest - CELL);
                b->setAlpha(0);
                attachTouch(b);
                b->redraw();
                if (container_) container_->addChildAt(b, 0);
            }
            setCurrentBeginRow(currentBeginRow_);
            BlocksMoverDown::moveBlocksAnimations(created);
        }
        // Taken after the new blocks are in place, because the next refill uses it to tell whether
        // this one left any nestling.
        lastNestlingsNumOnField_ = numNestlingsOnField();
    }
    BlockActivator::activateAllAvaibleBlocks(*this);
    if (BlockActivator::isActivate && movementLogic_) movementLogic_->moveAllDown();
}

// Places a nestling for each waiting cell, last entry first. Each one is stored before the next
// looks for room, so two hatched in one column do not share a cell.
void Field::addAnimals() {
    if (waitingAnimalsToAdd_.empty()) return;
    // Takes the list over and leaves the member empty, so a cell queued during the loop waits for
    // the next call.
    const auto waiting = std::exchange(waitingAnimalsToAdd_, {});
    const int32_t length = static_cast<int32_t>(aGameField_.size());
    // Yellow levels may place a nestling above the window, up to the field's first row; elsewhere
    // the window's top row is the limit.
    const int32_t top = isYellowLevel() ? 0 : begin_;
    for (auto it = waiting.rbegin(); it != waiting.rend(); ++it) {
        const int32_t index = *it;
        if (index < 0 || index >= length) continue;
        int32_t target = index;
        // A free cell lets the nestling sink to the last free one below it: from 20, with 29 and
        // 38 free and 47 taken, it lands in 38. A taken cell sends it up instead: 11, then 2, then
        // -7, which fails the check below.
        if (!blockAt(index)) {
            while (target + W < end_ && !blockAt(target + W)) target += W;
        } else {
            target = index - W;
            while (target >= 0 && blockAt(target)) target -= W;
        }
        if (target < top || blockAt(target)) {
            Log::add("[Field] no free cell for the nestling hatched in cell " + std::to_string(index));
            continue;
        }
        auto nestling = BlockFactory::create(nlohmann::json{{"type", BlockType::NESTLING}}, target);
        if (!nestling) continue;
        aGameField_[static_cast<size_t>(target)] = nestling;
        nestling->gotoXYasIndex();
        if (container_) container_->addChild(nestling);
        nestling->redraw();
        attachTouch(nestling);
    }
}

// Shakes the nestlings in the window's top row, the same row that move() drops next, as a warning.
void Field::setNestlingTremor() {
    for (int32_t i = begin_; i < std::min(begin_ + W, end_); ++i)
        if (auto* nestling = dynamic_cast<Nestling*>(blockAt(i).get())) nestling->tremor();
}

void Field::onAddRowTick() {
    if (timer_ && timer_->currentCount() % Config::ADD_ROW_INTERVAL == 0) addRow();
}

// Reacts only to an event with a touch that has ended, so pressing or dragging adds no row. The
// timer is reset before the row and started again after it.
void Field::addRowManual(vexel::Event& event) {
    auto* touch = dynamic_cast<vexel::TouchEvent*>(&event);
    if (!touch || std::none_of(touch->touches().begin(), touch->touches().end(),
                               [](const vexel::Touch& t) { return t.phase == vexel::TouchPhase::Ended; }))
        return;
    if (timer_) timer_->reset();
    addRow();
    if (timer_) timer_->start();
}

void Field::addRow() {
    if (!levelInfo_) return;
    // Nine or more rows are still left, so the next one already exists and scrolling is enough; no
    // block is made.
    if (levelInfo_->realHeight >= W) {
        fieldPlayMove();
        move();
        return;
    }
    const int32_t first = static_cast<int32_t>(aGameField_.size());
    // The field has to grow before the loop, which writes the new cells by index.
    aGameField_.resize(aGameField_.size() + W);
    for (int32_t cell = first; cell < first + W; ++cell)
        aGameField_[static_cast<size_t>(cell)] = newRefillBlock(cell);
    // move() takes this row off again: a height of 8 goes to 9 and back to 8. If move() returns
    // early for a key, the height stays 9 and the next call scrolls without adding another row.
    levelInfo_->realHeight += 1;
    move();
    VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::CHANGE_TIMER, false,
                                                             nlohmann::json{{"play", true}});
}

// Drops the window's top row as lost and scrolls by one. The two counters start from zero here and
// are what afterScroll reads to choose its dialog or the end of the game.
void Field::move() {
    lostNestlings_ = 0;
    lostBlocks_ = 0;
    for (int32_t cell = begin_; cell < std::min(begin_ + W, end_); ++cell) {
        auto block = blockAt(cell);
        if (!block) continue;
        // Looks down the whole column before its top block is touched. Returning here also skips
        // the scroll, so the window's begin row stays where it is.
        for (int32_t below = cell; below < end_; below += W)
            if (isOpenedByKey(blockAt(below))) return;  // the key is still opening this column
        // The kind comes from realType, as type() can give the name of a state such as the net; a
        // netted nestling still counts as a nestling.
        if (GameUtils::typeIsNestling(block->realType()))
            ++lostNestlings_;
        else if (block->realType() == BlockType::STONE || block->realType() == BlockType::STONE_MANY_COLORS)
            ++lostBlocks_;
        while (block->currentState()) block->removeState(block->currentState()->type());
        // The states are taken off one by one first, so the block itself is destroyed rather than
        // a state that covers it.
        block->destroy(LOST);
    }
    setCurrentBeginRow(currentBeginRow_ + 1);
    if (levelInfo_) levelInfo_->realHeight -= 1;
    moveFieldAnimation(1);
}

// Scrolls by one row, or on levels that delete rows out of range by as many empty top rows as
// there are. When no row can go, the level end is checked instead.
void Field::moveField(bool lost) {
    if (!levelInfo_) return;
    if (lost) {
        dropTopRowOfDeadField();
        return;
    }
    int32_t rows = 1;
    if (levelInfo_->isDeleteIfOutOfRange()) {
        rows = 0;
        while (rows < W && isRowEmpty(rows + 1)) ++rows;
        // Keeps at least nine rows in play: with three empty rows and a height of 11, only two are
        // scrolled. A height of 9 or less gives zero or below and leads to the end check.
        rows = std::min(rows, levelInfo_->realHeight - W);
    }
    if (rows > 0) {
        setCurrentBeginRow(currentBeginRow_ + rows);
        levelInfo_->realHeight -= rows;
        moveFieldAnimation(rows);
    } else {
        LevelCompleteSystem::handleGameEnd();
    }
}

// Tries to free a field without moves. Nets in the top row go first, and the row itself is dropped
// only if that opened no combination in the top two rows. Without nets, chains in the top row
// forbid the drop, and so does a combination in the bottom row.
void Field::dropTopRowOfDeadField() {
    if (!isUpAvailable()) return;
    std::vector<std::shared_ptr<Block>> netted;
    for (int32_t cell = begin_; cell < std::min(begin_ + W, end_); ++cell)
        if (auto b = blockAt(cell); b && b->type() == StateType::GRID) netted.push_back(b);
    if (!netted.empty()) {
        for (const auto& b : netted) b->destroy(LOST);
        if (!hasCombinations(begin_, begin_ + 2 * W)) move();
        return;
    }
    if (isRowHaveChains(1)) return;
    if (!hasCombinations(end_ - W, end_)) move();
}

void Field::afterScroll() {
    if (!levelInfo_) return;
    // The listeners are kept in the field's own members, so they hold it weakly; a strong pointer
    // would make the field keep itself alive.
    std::weak_ptr<Field> weak = std::static_pointer_cast<Field>(shared_from_this());
    auto& bus = VexelGlobalEventDispatcher::instance();
    if (levelInfo_->type == LevelType::GREEN && lostBlocks_ > 0) {
        lostBlocks_ = 0;
        // The lost blocks dialog opens once while this flag stays set; later losses settle
        // straight away.
        if (Config::isMenuBocksLostShow) {
            settleAfterScroll();
            return;
        }
        Config::isMenuBocksLostShow = true;
        // Subscribed before the dialog opens, so an answer cannot come too early. Settling waits
        // for that answer, and the handler drops its own subscription to run once.
        blockLostContinue_ =
            bus.addEventListener(EngineEvents::BLOCK_LOST_CONTINUE, [weak](const GameEvent&) {
                auto field = weak.lock();
                if (!field) return;
                field->blockLostContinue_.reset();
                field->settleAfterScroll();
            });
        DisplayManager::openDialog(DisplayManager::SHOW_BLOCK_LOST);
        return;
    }
    auto* pets = dynamic_cast<IPetLost*>(levelInfo_.get());
    if (pets && lostNestlings_ > 0) {
        // The loss is final when no combination is left or the level says the birds cannot be
        // saved. Otherwise empty cells mean a dialog first and settling after its answer; without
        // them nothing can fall, and only a nestling the level still needs ends the game.
        if (!hasCombinations() || !pets->checkCouldSaveBirds()) {
            sendLostNestlings();
        } else if (hasEmptyCells()) {
            lostNestlings_ = 0;
            petResponse_ =
                bus.addEventListener(EngineEvents::RETURN_LOST_PET_RESPONSE, [weak](const GameEvent&) {
                    auto field = weak.lock();
                    if (!field) return;
                    field->petResponse_.reset();
                    field->settleAfterScroll();
                });
            DisplayManager::openDialog(DisplayManager::SHOW_PETS_LOST);
        } else if (pets->needThisEgg()) {
            sendLostNestlings();
        }
        return;
    }
    settleAfterScroll();
}

// Falls first, and the shift to the left only if nothing is falling. Unlike applyMovement, it adds
// no nestlings and refills nothing.
void Field::settleAfterScroll() {
    auto logic = movementLogic_;
    if (!logic) return;
    logic->moveAllDown();
    if (logic->allMovedToDown()) logic->moveAllLeft();
    logic->handleGameEnd();
}

}  // namespace nestora
