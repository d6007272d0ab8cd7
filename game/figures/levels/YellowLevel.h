#pragma once
// Save nestlings within a move limit while new rows rise from below.

#include "game/figures/levels/IPetLost.h"
#include "game/figures/levels/ISaveEgg.h"
#include "game/figures/levels/IStepsLimited.h"
#include "game/figures/levels/LevelInfo.h"

namespace nestora {

/// Rules of a "yellow" level: a nestling goal under a move limit with rising rows; lost
/// nestlings are counted and may be bought back, the field decides the loss.
class YellowLevel : public LevelInfo, public IStepsLimited, public ISaveEgg, public IPetLost {
public:
    explicit YellowLevel(const nlohmann::json& record);
    const char* className() const override { return "YellowLevel"; }

    int32_t eggsCount() const override { return eggsCount_; }
    int32_t eggsSaveCount() const override { return eggsSaveCount_; }
    void setEggsSaveCount(int32_t count) override { eggsSaveCount_ = count; }
    void setSteps(int32_t steps) override;
    double stepsDoing() const override { return stepsDoing_; }
    bool isStepAvailable() const override { return stepsDoing_ > 0; }
    bool isAddingRowsByInterval() const override { return true; }
    bool isDeleteIfOutOfRange() const override { return false; }
    bool isWin() override;

    bool checkCouldSaveBirds() const override { return available() + 1 >= eggsCount_; }
    void returnEgg() override { --eggsLost; }
    bool needThisEgg() const override { return available() + 1 <= eggsCount_; }
    bool validGameAfterBuyBirds() override;

    int32_t eggsAllCount = 0;
    int32_t eggsLost = 0;

private:
    int32_t available() const { return eggsAllCount - eggsLost; }
    int32_t eggsCount_ = 0;
    int32_t eggsSaveCount_ = 0;
    int32_t steps_ = 0;
    int32_t stepsDoing_ = 0;
};

}  // namespace nestora
