#pragma once
// Five stars rising in a loose column, for ever.

#include <memory>
#include <vector>

#include "game/gui/game/boosters/fx/ParticleEffect.h"

namespace nestora {

/// "BUBBLE_FX16" of dialog and element layouts: five stars spawn round a ring of 12 pixels,
/// rise ever faster while they shrink, and respawn in the same step once below 0.24 of their
/// size. It runs from construction; `stop` and `start` pause and resume it. Leaving the stage
/// destroys it.
class ParticleStarsLittleColumn : public ParticleEffect {
public:
    static constexpr const char* NAME_TEXTURE = "BUBBLE_FX12_BODY";
    static constexpr int MAX_ELEMENT = 5;
    static constexpr double RADIUS_MOVE = 12;

    /// A star's velocity.
    struct Velocity {
        double x = 0, y = 0;
    };

    ParticleStarsLittleColumn();
    void start();
    void stop();
    void destroy() override;

    double angle_move = 0;
    const std::vector<std::shared_ptr<vexel::DisplayNode>>& elementsContainer() const { return elements_; }
    const std::vector<Velocity>& positionElementsContainer() const { return velocities_; }

private:
    void spawn(vexel::DisplayNode& star, Velocity& velocity);
    void frame();

    std::vector<std::shared_ptr<vexel::DisplayNode>> elements_;
    std::vector<Velocity> velocities_;
};

}  // namespace nestora
