#pragma once
// Placeholder of the booster manager.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vexel/geom/Geometry.h"

namespace vexel {
class Event;
class DisplayNode;
}  // namespace vexel

namespace nestora {

/// The booster in use. Placeholder: no booster is armed by a player; what the field hands it
/// is recorded (the step-cancel copies are counted, an armed booster keeps its name, the
/// automatic rocket arms "rocket"). Only the key acts: it opens every visible chain at once
/// and reports the end of its effect on the next frame. The boosters issue builds arming,
/// aiming, effects and the step cancel.
class BoosterManager final {
public:
    BoosterManager() = delete;
    static void init() { resetForTests(); }
    static void destroy() { resetForTests(); }
    /// Whether a booster panel is shown (never yet).
    static bool hasActiveBooster() { return false; }
    /// The field scrolled by `offset` stage pixels since its scroll step began.
    static void fieldCoordYChanged(double) {}

    /// The armed booster's kind, or none.
    static const std::optional<std::string>& savedBooster() { return savedBooster_; }
    static void setSavedBooster(std::optional<std::string> kind) { savedBooster_ = std::move(kind); }
    /// Aims the armed booster from a touch on the field (nothing to aim yet).
    static void secondTouchHandler(vexel::Event&) {}
    /// Stores the one-step undo snapshot (counted only).
    static void copyFieldForStepCancel() { ++stepCancelCopies; }
    static void freeBooster() { nextFree = true; }
    /// Runs the armed booster's action (only the key's yet).
    static void applyBoosterAction();
    /// Arms the rocket aimed at a stage point.
    static void launchAutoRocket(vexel::Point at) {
        savedBooster_ = "rocket";
        rocketAim = at;
        ++autoRockets;
    }
    /// Placeholder answers for the booster carousels: every booster is available, the texts
    /// are the language texts "name_" + id and "desc_" + id, and a tap is only recorded.
    static bool isBoosterAvailable(const std::string&) { return true; }
    static std::string langBoosterName(const std::string& type);
    static std::string langBoosterDesc(const std::string& type);
    static void onBoosterTouch(const std::string& type) { touchedBoosters.push_back(type); }
    static inline std::vector<std::string> touchedBoosters;

    /// The running booster animation, or null (none runs yet).
    static std::shared_ptr<vexel::DisplayNode> currentAnimationPlaying() { return nullptr; }

    static inline bool animationNotBooster = false;
    static inline bool nextFree = false;
    static inline int stepCancelCopies = 0;
    static inline int autoRockets = 0;
    static inline vexel::Point rocketAim{};

    static void resetForTests() {
        savedBooster_.reset();
        animationNotBooster = false;
        nextFree = false;
        stepCancelCopies = 0;
        autoRockets = 0;
        rocketAim = {};
        touchedBoosters.clear();
    }

private:
    static inline std::optional<std::string> savedBooster_;
};

}  // namespace nestora
