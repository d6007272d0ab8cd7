#pragma once
// The charging cloud of the border's cloud widget.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/events/GameEvent.h"
#include "game/gui/game/BaseVexelGameElement.h"
#include "vexel/events/Subscription.h"

namespace vexel {
class FrameClip;
}

namespace nestora {

class StarTuchaFood;

/// "TUCHA_FUNNY" (one layout for both orientations, looping): charges from every scored
/// removal ("addPointsToUser") by the share of its size (times the pet's cloud factor,
/// truncated), shows the charge as a frame of the rainbow ("TUCHA_RAINBOW"), announces each
/// new charge ("setPracent") and at 100 % turns off, falls back to 0 and announces the charged
/// cloud ("showAngryCloud"); the excess is lost. Every removed block sends one or two stars
/// into the cloud.
class TuchaFunuy : public ElementIngame {
public:
    static inline const std::string KEY = "TUCHA_FUNNY";
    static inline const std::string TUCHA_RAINBOW = "TUCHA_RAINBOW";
    static inline const std::string BUBBLE_FX2 = "BUBBLE_FX2";
    static inline const std::string BUBBLE_FX15 = "BUBBLE_FX15";

    /// The charge of one removal of `blocksCount` blocks, before the pet's factor.
    static int32_t chargeFor(int64_t blocksCount);

    TuchaFunuy();
    ~TuchaFunuy() override;

    /// Charges again from the next removal (a second call changes nothing).
    void activate();
    void deactivate();
    bool isActive() const { return points_.active(); }

    int32_t percent() const { return _percent; }
    void setPercent(int32_t value);

    const std::shared_ptr<vexel::FrameClip>& rainbow() const { return _rainbow; }
    const std::vector<std::unique_ptr<StarTuchaFood>>& movingStars() const { return _movingStarsFood; }

    void tick() override;
    bool elementIsEnabledToAdd(const std::string& partName) override;
    void onNewElementAdded(const std::string& partName) override;
    void destructor() override;

private:
    void onPoints(const GameEvent& event);
    void addStars(const nlohmann::json& blocks);
    void showRainbow();
    void moveStars();
    void destroyStars();

    int32_t _percent = 0;
    std::shared_ptr<vexel::FrameClip> _rainbow;
    std::vector<std::unique_ptr<StarTuchaFood>> _movingStarsFood;
    vexel::Subscription points_;
    vexel::Subscription resized_;
};

}  // namespace nestora
