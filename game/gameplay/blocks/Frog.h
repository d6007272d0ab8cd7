#pragma once
// The frog: falls like a stone, cannot be tapped, goes only by springs, bombs and two boosters.

#include <nlohmann/json.hpp>

#include "game/gameplay/blocks/Block.h"

namespace nestora {

/// Type "iron". Always plays its own "FROG_ACTION" when removed, also under a bomb, rocket or petard.
class Frog : public Block {
public:
    explicit Frog(const nlohmann::json& record);
    void simpleGraphics() override;
    void fineGraphics() override;
};

}  // namespace nestora
