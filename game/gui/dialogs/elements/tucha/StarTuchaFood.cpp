/*
 * Flies one star along a cubic curve from a block to the cloud. The constructor picks a random
 * look, lays out the end points and control points, and derives the speed from the measured
 * length. The owner then calls move once per frame until it returns false, and destroy takes the
 * clip away.
 */
#include "game/gui/dialogs/elements/tucha/StarTuchaFood.h"

#include <algorithm>
#include <cmath>

#include "game/AssetLib.h"
#include "game/gui/ScreenSources.h"
#include "game/mobile/Config.h"
#include "game/utils/GameRandom.h"
#include "vexel/display/DisplayNode.h"
#include "vexel/display/FrameClip.h"
#include "vexel/display/Stage.h"

namespace nestora {

namespace {

double draw() {
    return GameRandom::cosmetic().unit();
}

// Gives null when the element is not a frame clip; the star then still counts its progress but
// draws nothing.
std::shared_ptr<vexel::FrameClip> makeStar() {
    auto object = ScreenSources::ask(ScreenSources::get().getGameElement, "BUBBLE_FX15_BODY");
    auto clip = std::dynamic_pointer_cast<vexel::FrameClip>(object);
    if (clip) clip->pause();
    return clip;
}

}  // namespace

StarTuchaFood::StarTuchaFood(const vexel::DisplayNode& cloud, vexel::Point block) : star_(makeStar()) {
    const double w = Config::stageWidth;
    const double h = Config::stageHeight;
    const double halfW = std::floor(w / 2);
    auto* stage = Config::vexelStage.get();
    if (star_) {
        const int frames = std::max(1, star_->numFrames());
        // The cast truncates: with 5 frames the draw picks 0 to 3, and with a single frame 0.
        star_->setCurrentFrame(static_cast<int>(draw() * (frames - 1)));
        star_->setPivotX(std::floor(star_->width() / 2));
        star_->setPivotY(std::floor(star_->height() / 2));
        const double s = Config::my_scale * Config::scaleFactor * 0.5;
        // The scale lies between s and 2s, so the stars differ in size.
        star_->setScale(s + draw() * s);
        star_->setTouchable(false);
        star_->setPosition(block.x - halfW, block.y);
        if (stage) stage->addChild(star_);
    }
    // Shifts the end point by up to 40 either way, so that stars do not all meet in one spot.
    const double j = draw() * 80 - 40;
    const vexel::Point a = cloud.localToGlobal({j, cloud.y()});
    const vexel::Point p0{a.x + block.x - halfW, a.y + block.y};
    rc_ = {a.x, a.y, p0.x - a.x, p0.y - a.y};
    const double height = block.y;
    const vexel::Point left = cloud.globalToLocal({0, 0});
    const vexel::Point right = cloud.globalToLocal({w, h});
    // Between 0.2 and 1: the share of the free width that is cut from the outer side.
    const double shift = draw() * 0.8 + 0.2;
    const bool leftSide = block.x - halfW < 0;
    if (leftSide) {
        rcCurve_ = {left.x, 0, a.x - left.x, height};
        const double move = shift * rcCurve_.width;
        rcCurve_.x += move;
        rcCurve_.width -= move;
        // A low curve may not swing out too far. With height 100 and width 500 the left edge moves
        // 300 inwards and the width becomes 200.
        if (rcCurve_.width > 2 * height) {
            rcCurve_.x += rcCurve_.width - 2 * height;
            rcCurve_.width = 2 * height;
        }
    } else {
        rcCurve_ = {a.x, 0, right.x - a.x, height};
        rcCurve_.width -= shift * rcCurve_.width;
        if (rcCurve_.width > 2 * height) rcCurve_.width = 2 * height;
    }
    // Both control points share the outer edge as their x, which makes the path bulge to the
    // block's side.
    const double edge = leftSide ? rcCurve_.x : rcCurve_.x + rcCurve_.width;
    cpX_ = {edge, (0.6 + 0.2 * draw()) * height};
    cpY_ = {edge, (0.4 - 0.2 * draw()) * height};
    // This has to come last, since the length is taken from the end and control points set above.
    speed_ = speedFor(curveLength(), draw());
}

// A length of 1600 gives 800 / 1600 = 0.5, which is 60 frames at a thirtieth each. Lengths up to
// 400, and zero, get the cap of 2, or 15 frames. The draw then scales this from 0.8 up to 1.2,
// with 0.5 leaving it unchanged.
double StarTuchaFood::speedFor(double length, double u) {
    const double base = length > 0 ? std::min(MAX_SPEED, PIXELS_PER_SECOND / length) : MAX_SPEED;
    return base * (1 + u * 0.4 - 0.2);
}

StarTuchaFood::~StarTuchaFood() {
    destroy();
}

// The four weights add up to 1; t = 0 gives exactly the start and t = 1 exactly the end.
vexel::Point StarTuchaFood::pointAt(double t) const {
    const vexel::Point p0 = start();
    const vexel::Point p3 = end();
    const double u = 1 - t;
    const double b0 = u * u * u, b1 = 3 * u * u * t, b2 = 3 * u * t * t, b3 = t * t * t;
    return {b0 * p0.x + b1 * cpX_.x + b2 * cpY_.x + b3 * p3.x,
            b0 * p0.y + b1 * cpX_.y + b2 * cpY_.y + b3 * p3.y};
}

double StarTuchaFood::curveLength() const {
    double length = 0;
    vexel::Point previous = pointAt(0);
    for (int i = 1; i <= CHORDS; ++i) {
        const vexel::Point next = pointAt(static_cast<double>(i) / CHORDS);
        length += std::hypot(next.x - previous.x, next.y - previous.y);
        previous = next;
    }
    return length;
}

double StarTuchaFood::advance(double done, double speed) {
    const double next = done + speed * FACTOR;
    return next >= 1 - 1e-9 ? 1.0 : next;
}

bool StarTuchaFood::move() {
    pathCompleted_ = advance(pathCompleted_, speed_);
    if (star_) {
        const vexel::Point p = pointAt(pathCompleted_);
        star_->setPosition(p.x, p.y);
    }
    // The star is already placed on the end point when this first turns false.
    return pathCompleted_ < 1;
}

// Clearing the pointer makes a second call harmless, which matters because the destructor calls
// this too.
void StarTuchaFood::destroy() {
    if (!star_) return;
    star_->removeFromParent(true);
    star_.reset();
}

}  // namespace nestora
