#pragma once
// The key: once it stands on support, a tap opens every visible chain.

#include <nlohmann/json.hpp>

#include "game/gameplay/blocks/ActivatedBlock.h"

namespace nestora {

/// Type "key". Grey until supported; active from the start when its record has "states".
/// Removed only with "key" while active, or lost with a dropped row.
class Key : public ActivatedBlock {
public:
    explicit Key(const nlohmann::json& record);
    void setActive() override;
    DeleteList findBlocksForDelete(bool notExpanding = true) override;
    bool destroy(const std::string& who, double delay = 0) override;
    void simpleGraphics() override;
    void fineGraphics() override;
};

}  // namespace nestora
