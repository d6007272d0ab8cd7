#pragma once
// Pulsing yellow beams around a white glow, under a booster's target block.

#include <memory>
#include <vector>

#include "vexel/display/DisplayGroup.h"
#include "vexel/events/Subscription.h"
#include "vexel/geom/Geometry.h"

namespace nestora {

/// The light splash ("BUBBLE_SPLASH1"): empty until `createAnimation`, then a glow with seven
/// beams 30 degrees apart, each swinging between 0 and a random size in linear pulses of
/// 0.2 to 0.7 s (draws from the cosmetic random stream). It ends when it leaves the stage.
class BubbleSplash1 : public vexel::DisplayGroup {
public:
    static inline const std::string WHITE_BALL = "WHITE_SPLASH_FX_1";
    static inline const std::string BEAM = "SHADOW_YELLOW_1";
    static constexpr double MAX_SCALE = 1;
    static constexpr int BEAMS = 7;

    BubbleSplash1();
    ~BubbleSplash1() override;
    /// Builds and starts the splash; call it once.
    void createAnimation();
    /// The glow's pivot, or (0, 0) before `createAnimation`.
    vexel::Point centerPivot() const;
    /// The end of life: tweens, beams, glow and container go, then the splash itself.
    void destroy();
    const std::vector<std::shared_ptr<vexel::DisplayNode>>& beams() const { return beams_; }

private:
    void pulse(const std::shared_ptr<vexel::DisplayNode>& beam, double target);

    std::shared_ptr<vexel::DisplayGroup> container_;
    std::shared_ptr<vexel::DisplayNode> center_;
    std::vector<std::shared_ptr<vexel::DisplayNode>> beams_;
    vexel::Subscription leaves_;
    bool destroyed_ = false;
};

}  // namespace nestora
