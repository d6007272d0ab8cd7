#pragma once
// A burst of five stars behind a praise word; it removes itself when the last star is gone.

#include <cstdint>
#include <memory>
#include <vector>

#include "game/gui/game/boosters/fx/ParticleEffect.h"

namespace nestora {

/// Five stars ("BUBBLE_FX4_BODY") start on a quarter ring and fly off, swell once and shrink
/// away while they fall; constructing it starts it. After 48 frames the fifth star has ended
/// and the burst removes itself; leaving the stage earlier ends it at once.
class BubbleFx4 : public ParticleEffect {
public:
    static constexpr const char* STAR_NAME = "BUBBLE_FX4_BODY";
    static constexpr int MAX_ELEMNT = 5;
    static constexpr double MIN_RADIUS = 20;

    BubbleFx4();
    void destroy() override;

    /// One star: its picture, velocity and phase.
    struct Star {
        std::shared_ptr<vexel::DisplayNode> picture;
        double vx = 0, vy = 0;
        enum class Phase { Growing, Shrinking, Ended } phase = Phase::Growing;
    };
    const std::vector<Star>& stars() const { return stars_; }
    uint32_t summFinish() const { return summFinish_; }

private:
    void frame();

    std::shared_ptr<vexel::DisplayGroup> inner_;
    std::vector<Star> stars_;
    uint32_t summFinish_ = 0;
};

}  // namespace nestora
