#pragma once
// What the levels with a nestling goal share: counting nestlings saved, put on the field and lost.

#include "game/figures/levels/IPetLost.h"
#include "game/figures/levels/ISaveEgg.h"
#include "game/figures/levels/LevelInfo.h"

namespace nestora {

/// Rules of a level won by saving "eggsCount" nestlings: saved, added and lost nestlings are
/// counted from the field's events, and lost ones may be bought back while the goal can still
/// be met. The kinds add their own limits (moves, rising rows).
class NestlingRescueLevel : public LevelInfo, public ISaveEgg, public IPetLost {
public:
    int32_t eggsCount() const override { return eggsCount_; }
    int32_t eggsSaveCount() const override { return eggsSaveCount_; }
    void setEggsSaveCount(int32_t count) override { eggsSaveCount_ = count; }
    bool isWin() override { return LevelInfo::isWin() && eggsSaveCount_ >= eggsCount_; }

    bool checkCouldSaveBirds() const override { return available() + 1 >= eggsCount_; }
    void returnEgg() override { --eggsLost; }
    bool needThisEgg() const override { return available() + 1 <= eggsCount_; }
    bool validGameAfterBuyBirds() override;
    nlohmann::json copyState() const override;
    void restoreState(const nlohmann::json& state) override;

    int32_t eggsAllCount = 0;
    int32_t eggsLost = 0;

protected:
    NestlingRescueLevel(const nlohmann::json& record, int32_t height, bool readsRocket,
                        bool readsSpecialBlocks);

private:
    int32_t available() const { return eggsAllCount - eggsLost; }
    int32_t eggsCount_ = 0;
    int32_t eggsSaveCount_ = 0;
};

}  // namespace nestora
