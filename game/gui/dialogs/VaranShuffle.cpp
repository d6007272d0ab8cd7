/*
 * Plays a clip and moves field blocks in step with its frames. start stops the field and begins
 * the closing; tick then collects the blocks into moving_, whirls them and sends them to their new
 * cells, with two flags keeping the steps in order and the first and last from running twice. The
 * last flight to end restarts the field through a Landing shared by the tween callbacks, which
 * needs neither the dialog nor moving_.
 */
#include "game/gui/dialogs/VaranShuffle.h"

#include <cmath>
#include <numbers>

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/figures/JsonValue.h"
#include "game/gameplay/Field.h"
#include "game/gameplay/blocks/Block.h"
#include "game/gui/ScreenSources.h"
#include "game/mobile/Config.h"
#include "game/utils/GameRandom.h"
#include "vexel/animation/Animator.h"
#include "vexel/animation/Tween.h"

namespace nestora {

namespace {

constexpr double DEGREE = std::numbers::pi / 180;

void nextFrame(std::function<void()> fn) {
    auto& queue = ScreenSources::get().addSingleExecFunc;
    if (queue)
        queue(std::move(fn));
    else
        fn();
}

// The flights' end: outlives the clip, which may leave the stage before the last block lands.
struct Landing {
    int left = 0;
    void landed() {
        if (--left > 0) return;
        if (auto field = Field::instance()) field->sortBlocks();
        nextFrame([] {
            Config::gameIsOver = false;
            if (auto field = Field::instance()) field->start();
            VexelGlobalEventDispatcher::instance().dispatchEventWith(
                EngineEvents::OUT_OF_COMBINATIONS_BOOSTER_ACTIVATED);
        });
    }
};

}  // namespace

VaranShuffle::VaranShuffle() : BaseVexelDialog(KEY, nullptr, false, true) {
    setTouchable(false);
}

void VaranShuffle::start() {
    if (auto field = Field::instance()) field->stop();
    // Played as a closing from its first frame: the dialog manager lets it go at once.
    hide();
}

void VaranShuffle::tick() {
    // Read before the base tick, so the step follows the frame as it stood then: 63 collects, 64
    // to 80 whirl, and 81 or later flies back.
    const int frame = curFrame();
    BaseVexelDialog::tick();
    if (frame == ACTION && !collected_)
        collect();
    else if (frame > ACTION && frame < FINISH && collected_)
        whirl();
    else if (frame >= FINISH && collected_ && !flown_)
        flyBack();
}

void VaranShuffle::collect() {
    // Set even when there is no field, so the fly-back step still runs and ends the shuffle with
    // nothing to move.
    collected_ = true;
    auto field = Field::instance();
    auto container = field ? field->container() : nullptr;
    if (!field || !container) return;
    auto& random = GameRandom::cosmetic();
    for (auto& [record, block] : field->getRandomBlocks()) {
        if (!block) continue;
        Moving m;
        m.block = block;
        m.number = JsonValue::intAt(record, "nomber");
        m.cell = JsonValue::intAt(record, "contenerIndex");
        m.radius = 130 + random.unit() * 40;
        m.placementAngle = random.unit() * 360;
        // Kept as the clip was drawn for: a number of degrees read as radians.
        m.angle = random.unit() * 360;
        // With a radius of 150 and an angle of 90 degrees the block lands at x 290 and at y 430
        // less the container's own y.
        m.x = m.radius * std::cos(m.placementAngle * DEGREE) + OFFSET_X;
        m.y = m.radius * std::sin(m.placementAngle * DEGREE) + OFFSET_Y - container->y();
        if (block->parent() == container.get())
            container->setChildIndex(block.get(), container->numChildren() - 1);
        block->setPosition(m.x, m.y);
        moving_.push_back(std::move(m));
    }
}

void VaranShuffle::whirl() {
    auto field = Field::instance();
    auto container = field ? field->container() : nullptr;
    if (!container) return;
    auto& random = GameRandom::cosmetic();
    for (auto& m : moving_) {
        m.block->setPosition(m.radius * std::cos(m.angle) + OFFSET_X,
                             m.radius * std::sin(m.angle) + OFFSET_Y - container->y());
        m.angle += random.unit() * SPEED_ANGLE * DEGREE;
    }
}

void VaranShuffle::flyBack() {
    flown_ = true;
    auto field = Field::instance();
    auto landing = std::make_shared<Landing>();
    // With three flights the count reaches 4; this call's own landed() makes it 3 and the flights
    // bring it to 0. With no flights that own call alone finishes the shuffle.
    landing->left = 1;  // the flights, and this call's own count below
    if (field) {
        auto& cells = field->aGameField();
        const auto n = static_cast<int32_t>(moving_.size());
        for (const auto& m : moving_) {
            if (m.number < 0 || m.number >= n) continue;
            // A block takes the cell of the entry its number points at: if entries 0, 1, 2 left
            // cells 4, 9, 12 and carry numbers 1, 2, 0, they go to cells 9, 12, 4.
            const int32_t cell = moving_[static_cast<size_t>(m.number)].cell;
            if (cell < 0 || static_cast<size_t>(cell) >= cells.size()) continue;
            // The field's table changes now, before the picture has moved; the tween only carries
            // the block to its place.
            m.block->setIndex(cell);
            cells[static_cast<size_t>(cell)] = m.block;
            ++landing->left;
            vexel::Animator::shared()
                .tween(m.block, TIM_MOVE_BLOCK * 1000, vexel::Transition::Linear)
                ->moveTo(m.block->getOnFieldX(), m.block->getOnFieldY())
                .onComplete([landing] { landing->landed(); });
        }
    }
    moving_.clear();
    landing->landed();
}

void VaranShuffle::destructor() {
    if (!isMustRemove || isDestroyed()) return;
    moving_.clear();
    BaseVexelDialog::destructor();
}

}  // namespace nestora
