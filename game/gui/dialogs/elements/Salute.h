#pragma once
// The fireworks of a three-star win.

#include <cstdint>
#include <memory>

#include "vexel/display/DisplayGroup.h"

namespace nestora {

/// A sprite named "SALUTE" that fires bursts one after another: each plays "fireworks" and
/// throws 80 stars of the clip "BUBBLE_FX8_BODY" (all showing one random frame of its five)
/// from a random point, every star flying 100 to 300 units in a random direction over 2.3 s
/// (cubic ease-out) while shrinking to nothing (cubic ease-in, so it keeps its size in flight).
/// After the last burst it disposes itself.
class Salute : public vexel::DisplayGroup {
public:
    static inline const std::string NAME = "SALUTE";
    static constexpr int DEFAULT_BURSTS = 30;
    static constexpr int STARS_PER_BURST = 80;
    static constexpr double BURST_MS = 2300;
    static constexpr int STAR_FRAMES = 5;

    explicit Salute(int bursts = DEFAULT_BURSTS);
    ~Salute() override;

    /// Starts the first burst (once the salute is owned by a shared pointer).
    void start();
    void destructor();
    /// Bursts still to come after the one flying now.
    int remainingBursts() const { return remaining_; }
    /// Bursts fired so far.
    int burstsFired() const { return fired_; }
    bool finished() const { return finished_; }

private:
    void burst(int frame);
    void onStarDone(const std::shared_ptr<vexel::DisplayGroup>& container);

    int remaining_;
    int fired_ = 0;
    int starsFlying_ = 0;
    bool finished_ = false;
};

}  // namespace nestora
