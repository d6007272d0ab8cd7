#pragma once
// A spray of coloured bubbles that fly out from a point and fade, for ever.

#include <memory>
#include <vector>

#include "game/gui/game/boosters/fx/ParticleEffect.h"

namespace nestora {

/// "BUBBLE_FX2": ten bubbles of the five stone colours, each flying from within 12.5 pixels
/// of the origin to 50 to 72 pixels away in 1.2 to 1.9 s while it grows to its own size, and
/// fading by 0.11 a frame after the first 1.2 s of a flight; each flight is one tween. It
/// starts itself; leaving the stage destroys it.
class Bubble_Fx2 : public ParticleEffect {
public:
    static constexpr const char* BUBBLE = "BUBBLE_FX2";
    static constexpr int MAX_NUM = 10;
    static constexpr double MAX_ANGLE = 360;
    static constexpr double MAX_SPEED = 50;
    static constexpr double ADD_SCALE = 0.8;
    static constexpr double RANDOM_SCALE = 1;
    static constexpr double TIME_SPEED = 1.2;

    Bubble_Fx2();
    void destroy() override;

    const std::vector<std::shared_ptr<vexel::DisplayNode>>& bubles() const { return bubles_; }
    /// The size a bubble grows to in each of its flights.
    double targetScale(size_t bubble) const { return targetScales_.at(bubble); }

private:
    /// Places a bubble at its start and returns where it flies to.
    static vexel::Point prepareFlight(vexel::DisplayNode& bubble);
    void fly(const std::shared_ptr<vexel::DisplayNode>& bubble, vexel::Point target, double scale);

    std::shared_ptr<vexel::DisplayGroup> container_;
    std::vector<std::shared_ptr<vexel::DisplayNode>> bubles_;
    std::vector<double> targetScales_;
};

}  // namespace nestora
