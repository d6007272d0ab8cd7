#pragma once
// The golden level's big frog: its looping picture and four swinging limbs.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/gui/game/BaseVexelGameElement.h"
#include "vexel/animation/DelayedCall.h"
#include "vexel/events/Subscription.h"

namespace nestora {

/// The frog of golden levels ("SPECJABA"), centred on its holder, which the physics field
/// moves with the frog's body. Its arms are drawn in front of the body, its legs behind, each
/// as a picture the physics field turns (`rotateArmsLegs`). Taken off the display list it is
/// freed only after a second away, so the field may take it out and put it back.
class SpecJaba : public ElementIngame {
public:
    static constexpr double WIDTH = 150;
    static constexpr double HEIGHT = 152;
    static constexpr double TEARDOWN_MS = 1000;

    /// One limb: its picture and its place in the frog's own coordinates.
    struct Limb {
        const char* picture;
        double x, y;
        bool inFront;
    };
    /// Left arm, right arm, left leg, right leg.
    static const std::array<Limb, 4> LIMBS;

    SpecJaba();
    /// A new frog, or none (logged) when its layout is not loaded.
    static std::shared_ptr<SpecJaba> create();

    bool hasElemAtNextFrame(const std::string& partName) override;
    void tick() override;
    /// Deferred: the frog is freed a second later unless it is back on the stage by then.
    void destructor() override;
    /// Turns limb `index` (0 to 3, as LIMBS) to `angle` radians relative to the frog; nothing
    /// before the first frame has been drawn.
    void rotateArmsLegs(int index, double angle);

    /// The limb holders in LIMBS order (empty before the first frame).
    const std::vector<std::shared_ptr<vexel::DisplayGroup>>& limbs() const { return limbs_; }
    bool teardownPending() const { return pendingTeardown_ != nullptr; }

private:
    void centreAndBuildLimbs();
    void buildLimbs();
    void removeLimbs();
    void finalTeardown();

    std::optional<vexel::Rect> bounds_;
    std::vector<std::shared_ptr<vexel::DisplayGroup>> limbs_;
    std::shared_ptr<vexel::DelayedCall> pendingTeardown_;
    vexel::Subscription resizes_;
};

}  // namespace nestora
