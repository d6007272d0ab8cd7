#pragma once
// The two animals that now and then walk across a level background.

#include <memory>
#include <string>

#include "vexel/display/DisplayGroup.h"
#include "vexel/events/Subscription.h"
#include "vexel/runtime/Timer.h"

namespace vexel {
class Tween;
}

namespace nestora {

/// Times the crossings of the monitor lizard ("VARAN4") and a bird, two part containers of a
/// background: after the pause the lizard walks to the far point (5.2 s), 2 s after it arrives
/// the bird follows (5.3 s); then both turn round and, after the pause again, cross back. The
/// turning points are the bird's laid-out x and the stage width minus it. Between crossings
/// both stand still with their animations stopped. Not a display object of its own.
class AnimationPetBg {
public:
    static constexpr double NORMAL_TIME = 20;  // seconds before each lizard crossing
    static constexpr double NEXT_GAP_MS = 2000;
    static inline const std::string VARAN = "VARAN4";
    static inline const std::string MAIN = "MAIN";
    static inline const std::string NEXT = "NEXT";

    /// Starts the first pause at once.
    AnimationPetBg(double pauseSeconds, std::string birdName, std::shared_ptr<vexel::DisplayGroup> container);
    ~AnimationPetBg();
    AnimationPetBg(const AnimationPetBg&) = delete;
    AnimationPetBg& operator=(const AnimationPetBg&) = delete;

    /// Finds and prepares the walkers: the lizard mirrored, both animations stopped, the
    /// heights fitted to the stage. Without both walkers the crossings never start.
    void init();
    /// Starts and stops the pending wait.
    void start();
    void stop();
    /// Fits the walkers' heights to the stage height.
    void resize();
    /// Ends the crossings for good: the wait and the running walk stop where they are.
    void destructor();

    double speedVaran = 5.2;  // seconds of the lizard's crossing
    double speedBird = 5.3;   // seconds of the bird's crossing

    const std::string& pendingStep() const { return step_; }
    double target() const { return target_; }
    double leftPoint() const { return left_; }
    double rightPoint() const { return right_; }
    bool walking() const { return static_cast<bool>(tween_); }
    std::shared_ptr<vexel::DisplayNode> varan() const { return varan_; }
    std::shared_ptr<vexel::DisplayNode> bird() const { return bird_; }

private:
    void wait(const std::string& step, double ms);
    void onTimer();
    void startVaran();
    void varanArrived();
    void startBird();
    void birdArrived();
    void walk(const std::shared_ptr<vexel::DisplayNode>& walker, double seconds,
              void (AnimationPetBg::*arrived)());
    void dropTween();
    static void animate(const std::shared_ptr<vexel::DisplayNode>& walker, bool on);
    /// Stops a walker's animation, showing its current frame.
    static void standStill(const std::shared_ptr<vexel::DisplayNode>& walker);

    double pauseMs_;
    std::string birdName_;
    std::shared_ptr<vexel::DisplayGroup> container_;
    std::shared_ptr<vexel::DisplayNode> varan_;
    std::shared_ptr<vexel::DisplayNode> bird_;
    double varanY_ = 0;
    double birdY_ = 0;
    double left_ = 0;
    double right_ = 0;
    double target_ = 0;
    std::string step_ = MAIN;
    std::unique_ptr<vexel::Timer> timer_;
    vexel::Subscription timerTick_;
    std::shared_ptr<vexel::Tween> tween_;
    bool ready_ = false;
};

}  // namespace nestora
