#pragma once
// Save nestlings within a move limit; the field refills.

#include "game/figures/levels/ISaveEgg.h"
#include "game/figures/levels/IStepsLimited.h"
#include "game/figures/levels/LevelInfo.h"

namespace nestora {

/// Rules of a "blue" level: a nestling goal under a move limit; lost nestlings that make the
/// goal unreachable end the game.
class BlueLevel : public LevelInfo, public IStepsLimited, public ISaveEgg {
public:
    explicit BlueLevel(const nlohmann::json& record);
    const char* className() const override { return "BlueLevel"; }
    nlohmann::json copyState() const override;
    void restoreState(const nlohmann::json& state) override;

    int32_t eggsCount() const override { return eggsCount_; }
    int32_t eggsSaveCount() const override { return eggsSaveCount_; }
    void setEggsSaveCount(int32_t count) override { eggsSaveCount_ = count; }
    void setSteps(int32_t steps) override;
    double stepsDoing() const override { return stepsDoing_; }
    int32_t steps() const { return steps_; }
    bool isStepAvailable() const override { return stepsDoing_ > 0; }
    bool isWin() override;

    int32_t eggsAllCount = 0;
    int32_t eggsLost = 0;

private:
    int32_t eggsCount_ = 0;
    int32_t eggsSaveCount_ = 0;
    int32_t steps_ = 0;
    int32_t stepsDoing_ = 0;
};

}  // namespace nestora
