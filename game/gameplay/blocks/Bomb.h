#pragma once
// The bomb: once it stands on support, a tap removes its eight neighbours.

#include <optional>

#include <nlohmann/json.hpp>

#include "game/gameplay/blocks/ActivatedBlock.h"
#include "game/gameplay/interfaces/IFindingWhenDelete.h"

namespace nestora {

/// Type "bomb". Inactive (grey) until supported, then lit and armed; active from the start when
/// its record has "states". A bomb set off by another explodes 0.1 s later.
class Bomb : public ActivatedBlock, public IFindingWhenDelete {
public:
    static constexpr double CHAIN_DELAY = 0.1;
    explicit Bomb(const nlohmann::json& record);

    void setActive() override;
    DeleteList findBlocksForDelete(bool notExpanding = true) override;
    bool destroy(const std::string& who, double delay = 0) override;
    void simpleGraphics() override;
    void fineGraphics() override;
    bool isClicked() const { return isClicked_; }
    const std::optional<double>& explodeDelay() const { return explodeDelay_; }

protected:
    void playDestroyAnimation(nlohmann::json params = nullptr) override;

private:
    bool isClicked_ = false;
    std::optional<double> explodeDelay_;
};

}  // namespace nestora
