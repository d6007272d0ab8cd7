#pragma once
// Bring the physics figure down within a move limit.

#include <functional>

#include "game/figures/levels/IStepsLimited.h"
#include "game/figures/levels/LevelInfo.h"

namespace nestora {

/// Rules of a "golden" level: the physics figure must reach the floor under a move limit.
class GoldenLevel : public LevelInfo, public IStepsLimited {
public:
    /// Whether the field's physics figure has reached the floor; installed by the level
    /// field (false while there is no field or no physics field).
    static inline std::function<bool()> figureOnFloor;

    explicit GoldenLevel(const nlohmann::json& record);
    const char* className() const override { return "GoldenLevel"; }
    nlohmann::json copyState() const override;
    void restoreState(const nlohmann::json& state) override;

    void setSteps(int32_t steps) override;
    double stepsDoing() const override { return stepsDoing_; }
    bool isStepAvailable() const override { return stepsDoing_ > 0; }
    bool isWin() override;
    double percent() const override;
    /// 100 makes every counted block cleared; any other value clears none.
    void setPercent(double value);
    int32_t blockCount() const override { return blocksCount; }

    int32_t blocksCount = 0;
    int32_t blocksDeleteCount = 0;
    int32_t blocksLost = 0;

private:
    int32_t steps_ = 0;
    int32_t stepsDoing_ = 0;
};

}  // namespace nestora
