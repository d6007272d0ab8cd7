#pragma once
// The egg: a member of ordinary colour groups that hatches a nestling when removed.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/gameplay/blocks/Block.h"
#include "game/gameplay/interfaces/IActivatingByColor.h"
#include "game/gameplay/interfaces/IUsualBlock.h"

namespace nestora {

/// Type "egg": removed at once (no stagger delay), "egg_ready" after every accepted removal;
/// its removal announces the hatching ("addAnimal").
class Egg : public Block, public IActivatingByColor, public IUsualBlock {
public:
    explicit Egg(const nlohmann::json& record);
    const std::string& color() const override { return color_; }
    void setColor(const std::string& color) override;
    const std::vector<std::string>& colors() const override { return colors_; }
    bool isEqualByColors(const std::vector<std::string>& list) const override;
    bool destroy(const std::string& who, double delay = 0) override;
    void simpleGraphics() override;
    void destructor() override;

private:
    std::string color_;
    std::vector<std::string> colors_;
};

}  // namespace nestora
