#pragma once
// Save nestlings without a move limit.

#include "game/figures/levels/IPetLost.h"
#include "game/figures/levels/ISaveEgg.h"
#include "game/figures/levels/LevelInfo.h"

namespace nestora {

/// Rules of a "pink" level: a nestling goal with no move limit; lost nestlings may be bought back.
class PinkLevel : public LevelInfo, public ISaveEgg, public IPetLost {
public:
    explicit PinkLevel(const nlohmann::json& record);
    const char* className() const override { return "PinkLevel"; }

    int32_t eggsCount() const override { return eggsCount_; }
    int32_t eggsSaveCount() const override { return eggsSaveCount_; }
    void setEggsSaveCount(int32_t count) override { eggsSaveCount_ = count; }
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
};

}  // namespace nestora
