#pragma once
// The ball: a tap, or its being caught in a removal, clears its colour from the window.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/gameplay/blocks/Block.h"
#include "game/gameplay/interfaces/IActivatingByColor.h"
#include "game/gameplay/interfaces/IFindingWhenDelete.h"

namespace nestora {

/// Type "ball": no group member; its finder lists every visible usual block of its colour.
/// Plays "ball" at full volume on every removal request, accepted or not.
class Ball : public Block, public IActivatingByColor, public IFindingWhenDelete {
public:
    explicit Ball(const nlohmann::json& record);
    const std::string& color() const override { return color_; }
    void setColor(const std::string& color) override;
    const std::vector<std::string>& colors() const override { return colors_; }
    bool isEqualByColors(const std::vector<std::string>& list) const override;
    bool destroy(const std::string& who, double delay = 0) override;
    void simpleGraphics() override;
    void fineGraphics() override;
    void destructor() override;

private:
    std::string color_;
    std::vector<std::string> colors_;
};

}  // namespace nestora
