#pragma once
// The ball: a tap, or its being caught in a removal, clears its colour from the window.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/gameplay/blocks/ColouredBlock.h"
#include "game/gameplay/interfaces/IFindingWhenDelete.h"

namespace nestora {

/// Type "ball": no group member; its finder lists every visible usual block of its colour.
/// Plays "ball" at full volume on every removal request, accepted or not.
class Ball : public ColouredBlock, public IFindingWhenDelete {
public:
    explicit Ball(const nlohmann::json& record);
    bool destroy(const std::string& who, double delay = 0) override;
    void simpleGraphics() override;
    void fineGraphics() override;

protected:
    bool redrawsOnRecolour() const override { return false; }
};

}  // namespace nestora
