/*
 * Wobbles a block's graphics container through three chained tweens, each phase starting the next
 * from its completion. playing_ guards the chain: stop() clears it and puts back the geometry
 * saved by execute, while finish() sets the resting geometry and calls the completion. A block
 * destroyed on the way ends the chain without a completion.
 */
#include "game/gameplay/algorithms/Animation/JellyAnimation.h"

#include "game/gameplay/blocks/Block.h"
#include "vexel/animation/Animator.h"

namespace nestora {

namespace {
constexpr double PHASE_S = 0.1;
}

std::shared_ptr<Block> JellyAnimation::alive() const {
    auto b = block_.lock();
    return b && !b->destroyed ? b : nullptr;
}

void JellyAnimation::execute(const Target& target, double, const nlohmann::json* props,
                             std::function<void()> onComplete, bool) {
    auto block = std::dynamic_pointer_cast<Block>(target);
    if (!block || block->isMoving) {
        finish();
        return;
    }
    block_ = block;
    onComplete_ = std::move(onComplete);
    horizontal_ = props && props->is_object() && props->value("isHorizontal", false);
    playing_ = true;
    const auto& holder = *block->graphicsContainer;
    startW_ = holder.width();
    startH_ = holder.height();
    startX_ = holder.x();
    startY_ = holder.y();
    phase(1);
}

void JellyAnimation::phase(int n) {
    auto block = alive();
    if (!playing_ || !block) {
        playing_ = false;
        return;
    }
    // The block may have begun to move since the last phase; the wobble is then cut short at the
    // resting size.
    if (n > 1 && block->isMoving) {
        finish();
        return;
    }
    auto holder = block->graphicsContainer;
    const double s = horizontal_ ? -1 : 1;
    double w = holder->width(), h = holder->height(), x = holder->x(), y = holder->y();
    if (n == 1) {
        // From 70 x 76 at (0, 0) the upright wobble gives 74 x 74 at (-2, 2), then 68 x 77 at (1,
        // -1): the bottom edge stays at 76 and the centre at 35. The side wobble flips the signs,
        // starting with 66 x 78 at (2, -2).
        h -= 2 * s, y += 2 * s, w += 4 * s, x -= 2 * s;
    } else if (n == 2) {
        h += 3 * s, y -= 3 * s, w -= 6 * s, x += 3 * s;
    } else {
        w = block->defaultWidth(), h = block->defaultHeight(), x = 0, y = 0;
    }
    tween_ = vexel::Animator::shared().tween(holder, PHASE_S * 1000.0);
    tween_->animate("width", w).animate("height", h).animate("x", x).animate("y", y);
    tween_->onComplete([this, n] {
        if (n < 3)
            phase(n + 1);
        else
            finish();
    });
}

void JellyAnimation::finish() {
    playing_ = false;
    tween_.reset();
    auto block = alive();
    if (!block) return;
    auto holder = block->graphicsContainer;
    holder->setWidth(block->defaultWidth());
    holder->setHeight(block->defaultHeight());
    holder->setPosition(0, 0);
    // Copied because the completion may start another run, which replaces onComplete_.
    if (auto done = onComplete_) done();
}

void JellyAnimation::stop() {
    if (!playing_) return;
    playing_ = false;
    AnimationAlgorithm::stop();
    if (auto block = alive()) {
        auto holder = block->graphicsContainer;
        holder->setWidth(startW_);
        holder->setHeight(startH_);
        holder->setPosition(startX_, startY_);
    }
}

}  // namespace nestora
