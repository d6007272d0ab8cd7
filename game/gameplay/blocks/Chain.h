#pragma once
// The chain: a padlocked cell that only a key opens.

#include <nlohmann/json.hpp>

#include "game/gameplay/blocks/Block.h"

namespace nestora {

/// Type "chain": never moves, never lost, removed only with "key"; support for activated blocks.
class Chain : public Block {
public:
    explicit Chain(const nlohmann::json& record);
    void simpleGraphics() override;
};

}  // namespace nestora
