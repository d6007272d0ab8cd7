#pragma once
// Clear a share of the blocks.

#include "game/figures/levels/IGetPercent.h"
#include "game/figures/levels/LevelInfo.h"

namespace nestora {

/// Rules of a "green" level: clear a percent of the countable blocks, no move limit; losing
/// more than the rest ends the game.
class GreenLevel : public LevelInfo, public IGetPercent {
public:
    explicit GreenLevel(const nlohmann::json& record);
    const char* className() const override { return "GreenLevel"; }
    nlohmann::json copyState() const override;
    void restoreState(const nlohmann::json& state) override;

    int32_t blocksPercent() const override { return blocksPercent_; }
    void setBlocksPercent(int32_t value) override { blocksPercent_ = value; }
    /// floor(deleted / count * 100), 0 without counted blocks.
    double percent() const override;
    void setPercent(double) override {}
    void setBlocksCount(int32_t value) override { blocksCount = value; }
    int32_t blockCount() const override { return blocksCount; }
    bool isWin() override;

    int32_t blocksCount = 0;
    int32_t blocksDeleteCount = 0;
    int32_t blocksLost = 0;

private:
    int32_t blocksPercent_ = 0;
};

}  // namespace nestora
