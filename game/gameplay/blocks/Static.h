#pragma once
// The static block: a decorative dummy that never moves and is never removed.

#include <string>

#include <nlohmann/json.hpp>

#include "game/gameplay/blocks/Block.h"

namespace nestora {

/// Type "static": no deleter list (every removal is refused, the loss too), no strategies,
/// support for activated blocks, and no "addBlock" from the factory. Shows "BLOCK_DUMMY00"
/// and its art number in two digits ("typeArt", default "1").
class Static : public Block {
public:
    explicit Static(const nlohmann::json& record);
    const std::string& typeArt() const { return typeArt_; }
    void simpleGraphics() override;
    void fineGraphics() override;

private:
    std::string typeArt_ = "1";
};

}  // namespace nestora
