#pragma once
// The egg: a member of ordinary colour groups that hatches a nestling when removed.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/gameplay/blocks/ColouredBlock.h"
#include "game/gameplay/interfaces/IUsualBlock.h"

namespace nestora {

/// Type "egg": removed at once (no stagger delay), "egg_ready" after every accepted removal;
/// its removal announces the hatching ("addAnimal").
class Egg : public ColouredBlock, public IUsualBlock {
public:
    explicit Egg(const nlohmann::json& record);
    bool destroy(const std::string& who, double delay = 0) override;
    void simpleGraphics() override;

protected:
    bool redrawsOnRecolour() const override { return true; }
};

}  // namespace nestora
