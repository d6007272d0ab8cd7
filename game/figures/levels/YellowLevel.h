#pragma once
// Save nestlings within a move limit while new rows rise from below.

#include "game/figures/levels/IStepsLimited.h"
#include "game/figures/levels/NestlingRescueLevel.h"

namespace nestora {

/// Rules of a "yellow" level: a nestling goal under a move limit with rising rows; lost
/// nestlings are counted and may be bought back, the field decides the loss.
class YellowLevel : public NestlingRescueLevel, public IStepsLimited {
public:
    explicit YellowLevel(const nlohmann::json& record);
    const char* className() const override { return "YellowLevel"; }
    nlohmann::json copyState() const override;
    void restoreState(const nlohmann::json& state) override;

    void setSteps(int32_t steps) override;
    double stepsDoing() const override { return stepsDoing_; }
    bool isStepAvailable() const override { return stepsDoing_ > 0; }
    bool isAddingRowsByInterval() const override { return true; }
    bool isDeleteIfOutOfRange() const override { return false; }

private:
    int32_t steps_ = 0;
    int32_t stepsDoing_ = 0;
};

}  // namespace nestora
