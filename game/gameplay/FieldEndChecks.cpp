// Whether the player still has a move, whether the field ends the level, and what a dead field
// does by itself: scroll past empty rows, drop its top row, fire the automatic rocket, or, on
// won green and pink levels, trigger the last special blocks after a second.

#include <algorithm>

#include "game/config/BlockType.h"
#include "game/config/BoosterType.h"
#include "game/config/LevelType.h"
#include "game/figures/levels/LevelInfo.h"
#include "game/gameplay/BoosterManager.h"
#include "game/gameplay/Field.h"
#include "game/gameplay/KinetPhysicsField.h"
#include "game/gameplay/blocks/Block.h"
#include "game/gameplay/blocks/Ruby.h"
#include "game/gameplay/interfaces/IActivating.h"
#include "game/gameplay/interfaces/IActivatingByColor.h"
#include "game/gui/dialogs/MenuYesNo.h"
#include "game/gui/tutorial/TutorialBase.h"
#include "game/mobile/Config.h"
#include "game/net/version/VersionGame.h"
#include "game/utils/GameUtils.h"
#include "vexel/animation/Animator.h"

namespace nestora {

namespace {

// Judges the level from two ranges: the visible window, cells begin_ up to end_, and the whole
// cell vector, which can reach beyond it. checkGameEnd drives the rest: it asks the predicates in
// a fixed order and returns true when the level is over, while false means play goes on, perhaps
// after a scroll or rocket it has just started. hasCombinations is more than a query, since
// meeting a block that acts alone can queue a delayed autoRemove through scheduleAutoRemoval.
constexpr int32_t W = 9;

bool isActive(const Block& b) {
    const auto* a = dynamic_cast<const IActivating*>(&b);
    return a && a->isActive();
}

// A block without the colour interface matches nothing, so both casts must succeed before colours
// are compared.
bool coloursMatch(const Block& a, const Block& b) {
    const auto* ca = dynamic_cast<const IActivatingByColor*>(&a);
    const auto* cb = dynamic_cast<const IActivatingByColor*>(&b);
    return ca && cb && ca->isEqualByColors(cb->colors());
}

}  // namespace

// Keys are decided first, so an active key counts only with keysToo. Balls and springs count even
// when not active; other types need an active IActivating.
bool Field::isActivatingMove(const Block& b, bool keysToo) const {
    const std::string& type = b.type();
    if (type == BlockType::KEY) return keysToo && isActive(b);
    return type == BlockType::BALL || type == BlockType::SPRING || isActive(b);
}

// Scans cells from `from` up to but not including `to`; a negative bound means the window's own. A
// non-empty typeFilter turns off the single-block test, leaving just pairs and paint.
bool Field::hasCombinations(int32_t from, int32_t to, const std::string& typeFilter) {
    // A running scroll counts as having moves, so no caller declares the field dead halfway
    // through it.
    if (isPlayFieldUpAnimation_) return true;
    const int32_t length = static_cast<int32_t>(aGameField_.size());
    if (from < 0) from = begin_;
    if (to < 0) to = end_;
    from = std::max(0, from);
    to = std::min(to, length);
    for (int32_t i = from; i < to; ++i) {
        auto b = blockAt(i);
        if (!b) continue;
        if (typeFilter.empty() && isActivatingMove(*b, true)) {
            scheduleAutoRemoval(b, from, to);
            return true;
        }
        const std::string type = b->type();
        // Stops a pair from wrapping into the next row: cell 7 pairs with 8, but for cell 8 (8 +
        // 1) % 9 is 0, so it has no right neighbour.
        const bool rightInside = i + 1 < to && (i + 1) % W != 0;
        const bool lowerInside = i + W < to;
        auto right = rightInside ? blockAt(i + 1) : nullptr;
        auto lower = lowerInside ? blockAt(i + W) : nullptr;
        if (GameUtils::isCombinationBlock(type)) {
            // Looking right and down is enough, because a left or upper partner inside the range
            // has already tested this cell as its own right or lower one.
            for (const auto& n : {right, lower})
                if (n && GameUtils::isCombinationBlock(n->type()) && coloursMatch(*b, *n)) return true;
        } else if (type == BlockType::MOULD) {
            for (const auto& n : {right, lower})
                if (n && n->type() == BlockType::MOULD) return true;
        } else if (type == BlockType::PAINT) {
            // Paint looks in all four directions, since its neighbours' own branches never test
            // for paint. The column tests keep i - 1 and i + 1 in the same row.
            if (i % W != 0 && GameUtils::validPaintCombinationInIndex(i - 1)) return true;
            if (i % W != W - 1 && GameUtils::validPaintCombinationInIndex(i + 1)) return true;
            if (GameUtils::validPaintCombinationInIndex(i - W) ||
                GameUtils::validPaintCombinationInIndex(i + W))
                return true;
        }
    }
    return false;
}

void Field::scheduleAutoRemoval(const std::shared_ptr<Block>& block, int32_t from, int32_t to) {
    if (!levelInfo_ || (levelInfo_->type != LevelType::GREEN && levelInfo_->type != LevelType::PINK)) return;
    // The filter makes this nested scan skip single-block moves, so it cannot come back here and
    // recurse. A remaining pair means the player still has something to do, and nothing is queued.
    if (hasCombinations(from, to, block->type())) return;
    if (!normalCountBlockInField()) return;
    const int32_t saved = levelInfo_->realPoints;
    // isWin reads realPoints, so the projected final score is put there for one call and then
    // restored. With 1000 points, two saved eggs at, say, 50 each and a deduction of 30, it judges
    // 1070.
    levelInfo_->realPoints =
        saved + levelInfo_->eggsSaveCount() * Config::POINTS_FOR_EGG - levelInfo_->minusForOutCombination;
    const bool won = levelInfo_->isWin();
    levelInfo_->realPoints = saved;
    if (!won) return;
    std::erase_if(autoRemovals_, [](const auto& call) { return !call || call->isFinished(); });
    // Weak references let the field and block die during the delay; destroyed_ covers a field that
    // is torn down but still held elsewhere.
    std::weak_ptr<Field> weak = std::static_pointer_cast<Field>(shared_from_this());
    std::weak_ptr<Block> weakBlock = block;
    auto call = vexel::Animator::shared().delayCall(
        [weak, weakBlock] {
            auto field = weak.lock();
            auto b = weakBlock.lock();
            if (field && b && !field->destroyed_) field->autoRemove(b);
        },
        Config::timeForAutoRemove);
    autoRemovals_.push_back(call);
}

void Field::autoRemove(const std::shared_ptr<Block>& block) {
    auto group = getListForRemove(block);
    auto it = std::find(aGameField_.begin(), aGameField_.end(), block);
    // The block may have left the field or changed cell during the delay, so its index is looked
    // up now instead of being stored when the call was queued.
    if (it == aGameField_.end()) return;
    const int32_t index = static_cast<int32_t>(it - aGameField_.begin());
    if (block->realType() == BlockType::KEY) {
        // A key without a group is still played, as a group of just its own cell.
        keyMove(block, group ? *group : std::vector<DeleteObject>{{index, BlockType::KEY}});
    } else if (block->realType() == BlockType::RUBY) {
        if (auto* ruby = dynamic_cast<Ruby*>(block.get())) ruby->click();
        removeStones(std::vector<DeleteObject>{{index, BlockType::RUBY}}, BlockType::RUBY, true, true, -1,
                     block);
    } else if (group) {
        removeStones(std::move(group), block->type(), true, true, -1, block);
    }
}

// The order matters: later steps scroll or fire the rocket, so they run only once every reason to
// wait has been ruled out.
bool Field::checkGameEnd() {
    if (isPlayFieldUpAnimation_ || !levelInfo_) return false;
    // Holds the field alive until return, even if a call below releases the last other reference.
    auto keep = std::static_pointer_cast<Field>(shared_from_this());
    if (levelInfo_->type == LevelType::GOLDEN && kinetField && kinetField->win) return true;
    if (levelInfo_->isAddingRowsByInterval()) return false;
    if (!fieldHaveAnyBlocks()) return true;
    if (isPetsOnBottom()) return false;
    if (isRowEmpty(1) && isUpAvailable()) {
        // The top row holds nothing but static blocks or gaps, so it scrolls away without counting
        // as lost.
        moveField(false);
        return false;
    }
    if (hasCombinations()) return false;
    if (shouldAddBlocks()) return false;
    if (levelInfo_->isRocketActive() && MenuYesNo::needCheck) {
        // With nothing in the window for the rocket to delete, the outcome is the same as without
        // one: a chain in the top row or no rows left to bring up ends the level, otherwise the
        // top row is dropped.
        if (!fieldHaveBlocksForCloud()) {
            if (isRowHaveChains(1)) return true;
            if (!isUpAvailable()) return true;
            moveField(true);
            return false;
        }
        // Prevents a second launch while the rocket is already the saved booster.
        if (BoosterManager::savedBooster() != BoosterType::ROCKET) {
            BoosterManager::launchAutoRocket(
                VersionGame::MOBILE ? std::nullopt : std::optional<vexel::Point>(lastMousePoint));
            if (TutorialBase::instance) TutorialBase::instance->closeTutorial();
        }
        return false;
    }
    // Re-arms the rocket branch, so a cleared needCheck skips it for one pass.
    MenuYesNo::needCheck = true;
    if (isRowHaveChains(1)) return true;
    if (!isUpAvailable()) return true;
    moveField(true);
    return false;
}

// Static blocks don't count, so a field holding nothing else is treated as empty.
bool Field::fieldHaveAnyBlocks() const {
    return std::any_of(aGameField_.begin(), aGameField_.end(),
                       [](const auto& b) { return b && !GameUtils::typeIsStatic(b->realType()); });
}

bool Field::fieldHaveStoneBlocks() const {
    return std::any_of(aGameField_.begin(), aGameField_.end(),
                       [](const auto& b) { return b && GameUtils::isCombinationBlock(b->type()); });
}

// Also true for a field with no blocks at all.
bool Field::fieldHaveOnlyNestling() const {
    return std::all_of(aGameField_.begin(), aGameField_.end(), [](const auto& b) {
        return !b || GameUtils::typeIsStatic(b->realType()) || GameUtils::typeIsNestling(b->realType());
    });
}

bool Field::isRowHaveChains(int32_t r) const {
    // Rows count from 1 at the window's top: with currentBeginRow_ 3 and r 1, cells 27 to 35 are
    // read. Cells past the vector come back null.
    const int32_t first = (currentBeginRow_ + r - 1) * W;
    for (int32_t i = first; i < first + W; ++i)
        if (auto b = blockAt(i); b && b->type() == BlockType::CHAIN) return true;
    return false;
}

// Looks at the first row of the whole vector, not of the window.
bool Field::shouldAddBlocks() const {
    if (!levelInfo_ || levelInfo_->type != LevelType::BLUE) return false;
    for (int32_t i = 0; i < W && i < static_cast<int32_t>(aGameField_.size()); ++i)
        if (!aGameField_[static_cast<size_t>(i)]) return true;
    return false;
}

bool Field::isRowEmpty(int32_t r) const {
    const int32_t first = (currentBeginRow_ + r - 1) * W;
    for (int32_t i = first; i < first + W; ++i)
        if (auto b = blockAt(i); b && !GameUtils::typeIsStatic(b->realType())) return false;
    return true;
}

bool Field::isUpAvailable() const {
    return levelInfo_ && levelInfo_->realHeight > W;
}

bool Field::isPetsOnBottom() const {
    // The window must reach the vector's end: with 90 cells and end_ 90, cells 81 to 89 are
    // searched for a nestling.
    if (end_ != static_cast<int32_t>(aGameField_.size())) return false;
    for (int32_t i = std::max(0, end_ - W); i < end_; ++i)
        if (auto b = blockAt(i); b && b->type() == BlockType::NESTLING) return true;
    return false;
}

bool Field::fieldHaveBlocksForCloud() const {
    for (int32_t i = begin_; i < end_; ++i)
        if (auto b = blockAt(i); b && b->isDeletingAvailable(BoosterType::ROCKET)) return true;
    return false;
}

bool Field::hasEmptyCells() const {
    for (int32_t i = begin_; i < end_; ++i)
        if (!blockAt(i)) return true;
    return false;
}

// Requires that no rows remain beyond the window's height and that each block left is of a listed
// type; gaps are allowed.
bool Field::normalCountBlockInField() const {
    if (!levelInfo_ || levelInfo_->realHeight > W) return false;
    static const std::vector<std::string> special = {BlockType::BALL,   BlockType::BOMB,     BlockType::EGG,
                                                     BlockType::KEY,    BlockType::NESTLING, BlockType::RUBY,
                                                     BlockType::SPRING, BlockType::STATIC};
    return std::all_of(aGameField_.begin(), aGameField_.end(), [](const auto& b) {
        return !b || std::find(special.begin(), special.end(), b->type()) != special.end();
    });
}

}  // namespace nestora
