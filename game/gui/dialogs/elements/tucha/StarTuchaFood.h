#pragma once
// One star flying from a removed block into the charging cloud.

#include <memory>

#include "vexel/geom/Geometry.h"

namespace vexel {
class DisplayNode;
class FrameClip;
}  // namespace vexel

namespace nestora {

/// A still frame of "BUBBLE_FX15_BODY" on top of the stage, moved once per frame along a
/// cubic Bezier curve that swings out on the block's side and ends in the cloud. It takes
/// max(0.5 s, length / 800 px a second), varied by +-20 %; the curve's length is measured once.
class StarTuchaFood {
public:
    static constexpr double FACTOR = 1.0 / 30;
    static constexpr int CHORDS = 100;
    static constexpr double MAX_SPEED = 2;
    static constexpr double PIXELS_PER_SECOND = 800;

    /// Progress per 30 frames on a curve of that length, for the random draw u in [0, 1).
    static double speedFor(double length, double u);

    /// One frame's progress from `done` at `speed`, capped at 1 (a sum of thirtieths that
    /// should make 1 is taken as 1, so a star does not wait a frame for rounding).
    static double advance(double done, double speed);

    /// `cloud`: the charging cloud element; `block`: the removed block's stage position.
    StarTuchaFood(const vexel::DisplayNode& cloud, vexel::Point block);
    ~StarTuchaFood();
    StarTuchaFood(const StarTuchaFood&) = delete;
    StarTuchaFood& operator=(const StarTuchaFood&) = delete;

    /// One frame along the curve; true while the star has not arrived.
    bool move();
    /// Takes the clip off the stage and disposes it.
    void destroy();

    /// The point of the curve at t in [0, 1].
    vexel::Point pointAt(double t) const;
    /// The sum of the 100 chords of the curve.
    double curveLength() const;

    const std::shared_ptr<vexel::FrameClip>& star() const { return star_; }
    double pathCompleted() const { return pathCompleted_; }
    double speed() const { return speed_; }
    vexel::Point start() const { return {rc_.x + rc_.width, rc_.y + rc_.height}; }
    vexel::Point end() const { return {rc_.x, rc_.y}; }
    vexel::Point firstControl() const { return cpX_; }
    vexel::Point secondControl() const { return cpY_; }
    const vexel::Rect& curveRect() const { return rcCurve_; }

private:
    std::shared_ptr<vexel::FrameClip> star_;
    double pathCompleted_ = 0;
    double speed_ = 0;
    vexel::Rect rc_;  // top left: the end point; bottom right: the start point
    vexel::Point cpX_;
    vexel::Point cpY_;
    vexel::Rect rcCurve_;
};

}  // namespace nestora
