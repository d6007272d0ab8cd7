#pragma once
// One circle that pulses and fades in a loop.

#include <memory>
#include <vector>

#include "game/gui/game/boosters/fx/ParticleEffect.h"

namespace nestora {

/// "BUBBLE_FX17" of dialog and element layouts: a crescent-light circle ("BUBBLE_FX11_BODY")
/// grows by 0.22 of its size while it fades out in 0.7 to 1.4 s, then starts again at 0.2 in a
/// new turn and frame, for ever; the loop is flattened to 0.85 of its height. `stop` and
/// `start` pause and resume it. Leaving the stage or `destroy` ends it.
class ParticleLineLittleCircle : public ParticleEffect {
public:
    static constexpr const char* NAME = "BUBBLE_FX11_BODY";
    static constexpr int MAX_ELMENTS = 1;

    ParticleLineLittleCircle();
    void stop();
    void start();
    void destroy() override;

    const std::vector<std::shared_ptr<vexel::DisplayNode>>& circlescontainer() const { return circles_; }

private:
    static int circleFrame();
    void pulse(const std::shared_ptr<vexel::DisplayNode>& circle);

    std::vector<std::shared_ptr<vexel::DisplayNode>> circles_;
};

}  // namespace nestora
