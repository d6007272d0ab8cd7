#pragma once
// A star born every 300 ms that swells and shrinks in place.

#include <memory>
#include <vector>

#include "game/gui/game/boosters/fx/ParticleEffect.h"
#include "vexel/events/Subscription.h"

namespace vexel {
class Timer;
}

namespace nestora {

/// "BUBBLE_FX21": a repeating 300 ms timer (registered with `ActivationManager`, so no star is
/// born while the application is inactive) adds one star at a time on a ring of 20 pixels; a
/// star swells and shrinks within 31 to 39 steps and its picture goes to a pool for the next
/// birth. Leaving the stage destroys it. Without its picture each tick logs and adds nothing.
class Bubble_Fx21 : public ParticleEffect {
public:
    static constexpr const char* NAME_ELEMET = "BUBBLE_FX12";
    static constexpr double RADIUS = 20;
    static constexpr double DELAY_NEXT_ELEMT = 300;

    Bubble_Fx21();
    ~Bubble_Fx21() override;
    void destroy() override;

    /// A live star.
    struct Element {
        std::shared_ptr<vexel::DisplayNode> picture;
        double yspeed = 0;
        bool vector = false;
    };
    const std::vector<Element>& elements() const { return elements_; }
    const std::vector<std::shared_ptr<vexel::DisplayNode>>& pool() const { return pool_; }
    const vexel::Timer* timer() const { return timer_.get(); }

private:
    void tick();
    void frame();
    void dropTimer();

    std::vector<Element> elements_;
    std::vector<std::shared_ptr<vexel::DisplayNode>> pool_;
    std::unique_ptr<vexel::Timer> timer_;
    vexel::Subscription ticks_;
    double angle_ = 0;
    double step_ = 0;
};

}  // namespace nestora
