/*
 * Lets the player drag a trail from a paint block over neighbouring stones and recolours them at
 * the end. One execute call starts listening for touches and the next applies the colour. In
 * between, onTouch turns a touch into field coordinates and onMove extends or shortens the trail,
 * which the field holds. direction_ lists the cells that may follow the trail's last one;
 * updateDirection(true) must have created it, or moves are ignored.
 */
#include "game/gameplay/algorithms/Clicking/PaintAlgorithm.h"

#include <algorithm>
#include <cmath>

#include "game/config/AmuletType.h"
#include "game/config/BlockType.h"
#include "game/config/BrushesType.h"
#include "game/figures/UserAmuletes.h"
#include "game/gameplay/Field.h"
#include "game/gameplay/blocks/Paint.h"
#include "game/gameplay/blocks/Stone.h"
#include "game/gameplay/interfaces/IActivatingByColor.h"
#include "game/mobile/Config.h"
#include "game/utils/GameUtils.h"
#include "vexel/events/TouchEvent.h"

namespace nestora {

namespace {
// Cells in a row: a cell's index is row * 9 + column, so row 2, column 3 is 21.
constexpr int32_t W = 9;
}

PaintAlgorithm::~PaintAlgorithm() = default;

bool PaintAlgorithm::execute(int32_t index) {
    auto field = Field::instance();
    if (!paint_->isPainted) {
        if (field && field->container())
            dragListener_ = field->container()->addEventListener(vexel::EventType::Touch,
                                                                 [this](vexel::Event& e) { onTouch(e); });
        paint_->isPainted = true;
        fillDirection(index);
    } else {
        paint_->isPainted = false;
        // Listening ends before the colours change, so a late touch cannot alter the trail
        // meanwhile.
        dragListener_.reset();
        changeColor();
    }
    return true;
}

void PaintAlgorithm::updateDirection(bool active) {
    if (active)
        direction_.emplace();
    else
        direction_.reset();
}

void PaintAlgorithm::fillDirection(int32_t i) {
    auto field = Field::instance();
    if (!direction_ || !field) return;
    direction_->clear();
    const int32_t begin = field->begin(), end = field->end();
    if (i - W >= begin) direction_->push_back(i - W);
    if (i + W < end) direction_->push_back(i + W);
    // The row checks stop a sideways step from wrapping round: 17 and 18 differ by one but lie in
    // different rows.
    if (!Field::isAnotherLeftRow(i - 1) && i - 1 >= begin) direction_->push_back(i - 1);
    if (!Field::isAnotherRightRow(i + 1) && i + 1 < end) direction_->push_back(i + 1);
}

void PaintAlgorithm::onTouch(vexel::Event& event) {
    auto* touchEvent = dynamic_cast<vexel::TouchEvent*>(&event);
    auto field = Field::instance();
    if (!touchEvent || !field || !field->container()) return;
    const auto* touch = touchEvent->getTouch(field->container().get(), vexel::TouchPhase::Moved);
    if (!touch) return;
    const vexel::Point at = touch->getLocation(field->container().get());
    onMove(at.x, at.y);
}

bool PaintAlgorithm::paintable(const std::shared_ptr<Block>& block) const {
    if (!block) return false;
    if (block.get() == paint_) return true;
    return block->type() == BlockType::STONE || block->type() == BlockType::STONE_MANY_COLORS;
}

void PaintAlgorithm::onMove(double x, double y) {
    auto field = Field::instance();
    if (!field) return;
    auto& trail = field->blocksToPaint();
    const auto cut = [](double v) { return static_cast<int32_t>(std::trunc(v / Config::CELL_SIZE)); };
    const int32_t cell = cut(y) * W + cut(x);
    if (!direction_ || std::find(direction_->begin(), direction_->end(), cell) == direction_->end()) return;
    auto block = field->blockAt(cell);
    if (!paintable(block)) return;
    const size_t n = trail.size();
    // A trail needs its first block before a drag can extend it, and a finger still in the last
    // cell changes nothing.
    if (n == 0 || trail.back()->index() == cell) return;
    if (n > 1) {
        // A cell already in the trail means the finger went back: with 20, 21, 30 and a return to
        // 21, block 30 loses its brush and 21 becomes the head again, shaped by 20.
        for (size_t k = n; k-- > 0;) {
            if (trail[k]->index() != cell) continue;
            for (size_t j = k + 1; j < trail.size(); ++j) trail[j]->removeBrush();
            trail.resize(k + 1);
            fillDirection(cell);
            if (trail.size() >= 2) block->setBrush(headShape(cell, trail[k - 1]->index()), paint_->color());
            return;
        }
    }
    // Checked after the way back, so a full trail can still be shortened.
    if (static_cast<int32_t>(n) >= Config::MAX_BLOCKS_TO_PAINT) return;
    const int32_t last = trail.back()->index();
    if (cell != last + 1 && cell != last - 1 && cell != last + W && cell != last - W) return;
    block->setBrush(headShape(cell, last), paint_->color());
    // The old head becomes a middle piece once it has a block on both sides; trail[n - 2] is the
    // one before it because the new block is pushed afterwards.
    if (n >= 2) trail.back()->setBrush(middleShape(trail[n - 2]->index(), last, cell), paint_->color());
    trail.push_back(block);
    fillDirection(cell);
}

std::string PaintAlgorithm::headShape(int32_t cell, int32_t from) {
    if (cell == from + 1) return BrushesType::CURRENT_HORIZONTAL_RIGHT;
    if (cell == from - 1) return BrushesType::CURRENT_HORIZONTAL_LEFT;
    if (cell == from + W) return BrushesType::CURRENT_VERTICAL_BOTTOM;
    return BrushesType::CURRENT_VERTICAL_TOP;
}

std::string PaintAlgorithm::middleShape(int32_t before, int32_t middle, int32_t next) {
    const int32_t d = before - next;
    const bool sameRow = GameUtils::isOneRow(middle, before);
    // The outer cells differ by 2 or 18 on a straight line and by 8 or 10 at a corner, where the
    // row test picks between two corners. Cells 20, 21, 30 give -10 with 20 and 21 in one row, so
    // RIGHT_TOP; the reverse order gives 10 and the same shape.
    switch (d) {
        case 10:
            return sameRow ? BrushesType::LEFT_BOTTOM : BrushesType::RIGHT_TOP;
        case 8:
            return sameRow ? BrushesType::RIGHT_BOTTOM : BrushesType::LEFT_TOP;
        case -8:
            return sameRow ? BrushesType::LEFT_TOP : BrushesType::RIGHT_BOTTOM;
        case -10:
            return sameRow ? BrushesType::RIGHT_TOP : BrushesType::LEFT_BOTTOM;
        case 2:
        case -2:
            return BrushesType::HORIZONTAL;
        default:
            return BrushesType::VERTICAL;
    }
}

void PaintAlgorithm::changeColor() {
    auto field = Field::instance();
    if (!field) return;
    // A copy: the paint's own end replaces it in the field and the trail is emptied after.
    const auto trail = field->blocksToPaint();
    if (trail.size() < 2) return;
    const int32_t multiply = UserAmuletes::ownsAmulet(AmuletType::PROSPERITY) ? 3 : 2;
    const std::string colour = paint_->color();
    for (const auto& block : trail) {
        if (block.get() == paint_) {
            paint_->breakGlass();
            continue;
        }
        auto* coloured = dynamic_cast<IActivatingByColor*>(block.get());
        if (!coloured) continue;
        // A plain stone already in the paint's colour gains a multiplier of 2, or 3 with the
        // PROSPERITY amulet; a block of another colour takes the paint's colour instead.
        if (coloured->isEqualByColors({colour})) {
            if (auto* stone = dynamic_cast<Stone*>(block.get());
                stone && block->realType() == BlockType::STONE)
                stone->setMultiply(multiply);
        } else {
            coloured->setColor(colour);
        }
    }
    // Nothing redraws a many-colour stone that already held the colour: no brush stays behind.
    for (const auto& block : trail) block->removeBrush();
}

}  // namespace nestora
