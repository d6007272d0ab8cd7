#pragma once
// A glow of twinkling stars over slowly turning rays, behind a highlighted item.

#include <memory>
#include <string>
#include <vector>

#include "vexel/display/DisplayGroup.h"
#include "vexel/events/Subscription.h"

namespace nestora {

/// Builds its pictures itself (no layout) and drives them with endless chains of short
/// tweens: 20 stars ("LIL_SPLASH_STAR") that grow, shrink away and reappear elsewhere within
/// a 190 px square around the origin, and, drawn over them, 6 rays ("SHADOW_YELLOW_1") that
/// breathe between 1 and 1.4 of their size while turning 3 degrees a pulse. The kind
/// "nestling" has no stars. Taking the splash off the stage destroys it for good.
class SplahStarFx : public vexel::DisplayGroup {
public:
    static constexpr int STARS = 20;
    static constexpr int RAYS = 6;
    static constexpr double RAY_TURN_DEGREES = 3;
    static constexpr double SQUARE = 190;
    static constexpr double RAY_PULSE_MS = 450;
    static inline const std::string NESTLING = "nestling";

    explicit SplahStarFx(std::string kind);
    ~SplahStarFx() override;

    /// Halts every star and ray where it stands; their running chains end.
    void stop();
    /// A new chain for every star (from where it stands) and every ray. Chains still running
    /// are not stopped, so a start without a stop gives each picture a second chain.
    void start();

    const std::string& kind() const { return kind_; }
    const std::vector<std::shared_ptr<vexel::DisplayNode>>& stars() const { return stars_; }
    const std::vector<std::shared_ptr<vexel::DisplayNode>>& rays() const { return rays_; }
    bool isDestroyed() const { return destroyed_; }

private:
    void starCycle(const std::shared_ptr<vexel::DisplayNode>& star, int target);
    void rayPulse(const std::shared_ptr<vexel::DisplayNode>& ray);
    static int drawTarget();
    static void moveToRandomPlace(vexel::DisplayNode& star);
    static void pivotToCentre(vexel::DisplayNode& picture);
    void destroy();

    std::string kind_;
    std::vector<std::shared_ptr<vexel::DisplayNode>> stars_;
    std::vector<std::shared_ptr<vexel::DisplayNode>> rays_;
    bool destroyed_ = false;
    vexel::Subscription removed_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // completions check it before chaining
};

}  // namespace nestora
