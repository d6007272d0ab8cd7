#pragma once
// One star that tumbles away and is gone.

#include <memory>
#include <vector>

#include "game/gui/game/boosters/fx/ParticleEffect.h"

namespace nestora {

/// "BUBBLE_FX18" and "BUBBLE_FX19" of dialog and element layouts: one star at (20, 0) drifts
/// off at 45 degrees, flickering as it turns, swells once and shrinks away within 43 to 49
/// steps; the effect then stays empty. Leaving the stage destroys it.
class ParticleStarsNoisCircle : public ParticleEffect {
public:
    static constexpr const char* NAME = "BUBBLE_FX12_BODY";
    static constexpr int MAX_ELMENTS = 1;

    /// A live star.
    struct Star {
        std::shared_ptr<vexel::DisplayNode> picture;
        double vx = 0, vy = 0;
        bool growing = true;
    };

    ParticleStarsNoisCircle();
    void destroy() override;
    const std::vector<Star>& starsObjcontainer() const { return stars_; }

private:
    void frame();

    std::vector<Star> stars_;
};

}  // namespace nestora
