#pragma once
// The turning disc of the wheel of fortune.

#include <memory>
#include <optional>
#include <string>

#include "game/gui/dialogs/BaseVexelDialog.h"
#include "vexel/events/Subscription.h"

namespace vexel {
class DelayedCall;
}

namespace nestora {

/// "RING_SBORKA": turns its "RING" part one step per display frame from the moment the part
/// exists, 4.1 degrees a frame while idle. `move()` books the prize and aims at the winning
/// sector; the disc keeps its speed until it is 100 to 120 degrees past the target, then
/// brakes at a speed proportional to the rest, stops at 0.03 degrees a frame, announces
/// "animationRing", and "winInWheel" 1000 ms later. The motion counts frames; only the
/// 1000 ms is time. One disc spins once.
class RingSborka : public BaseVexelDialog {
public:
    static constexpr double BASE_SPEED = 4.1;
    static constexpr double MAX = 100;
    static constexpr double MIN = 120;
    static constexpr double STOP_SPEED = 0.03;
    static constexpr double WIN_DELAY_MS = 1000;

    RingSborka();

    /// Starts the spin (once).
    void move();
    /// The spin has begun; never reset.
    bool isMove = false;
    /// Current speed, degrees a frame.
    double tmp_speed = BASE_SPEED;
    /// The target rotation, degrees (0 before a spin).
    double target = 0;
    /// Braking has begun.
    bool not_max = false;
    /// The distance left when braking began (180: not yet known).
    double angle = 180;
    /// The disc's rotation, degrees, as it grows (clockwise on screen).
    double rotation() const { return rotation_; }
    /// The disc has stopped.
    bool stopped() const { return stopped_; }
    /// Frames stepped since braking began.
    int brakingFrames() const { return brakingFrames_; }

    void onNewElementAdded(const std::string& partName) override;
    void destructor() override;

    /// What the last disc shown did: its rotation, its target (once spun) and whether it stopped.
    struct Snapshot {
        double rotation = 0;
        std::optional<double> target;
        bool stopped = false;
    };
    /// The last disc shown, kept after it is gone (none before one).
    static const std::optional<Snapshot>& lastShown() { return lastShown_; }
    static void resetForTests() { lastShown_.reset(); }

private:
    void step();
    void applyRotation();

    double rotation_ = 0;
    bool stopped_ = false;
    int brakingFrames_ = 0;
    vexel::Subscription frames_;
    std::shared_ptr<vexel::DelayedCall> winCall_;
    void remember();
    static inline std::optional<Snapshot> lastShown_;
};

}  // namespace nestora
