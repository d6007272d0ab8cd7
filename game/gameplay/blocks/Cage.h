#pragma once
// The empty cage: breaks on firm ground, catches a nestling that falls onto it elsewhere.

#include <nlohmann/json.hpp>

#include "game/gameplay/blocks/ActivatedBlock.h"

namespace nestora {

/// Type "empty_box". Falls and slides like a stone; once it rests on the field's bottom, a
/// static block or a chain it removes itself with "ground" and fades out.
class Cage : public ActivatedBlock {
public:
    explicit Cage(const nlohmann::json& record);
    void setActive() override;
    void simpleGraphics() override;
    void fineGraphics() override;
};

}  // namespace nestora
