#pragma once
// The ordinary coloured block.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/gameplay/blocks/Block.h"
#include "game/gameplay/interfaces/IActivatingByColor.h"
#include "game/gameplay/interfaces/IChangingColor.h"
#include "game/gameplay/interfaces/IUsualBlock.h"

namespace nestora {

/// A stone: removed in groups of two or more touching blocks of its colour, falls, slides and
/// can be lost with a dropped row. Shows "BLOCK_CUBE_" + colour and its multiplier above 1.
class Stone : public Block, public IActivatingByColor, public IUsualBlock, public IChangingColor {
public:
    /// Built from a normalised block record ("type", "color", "colors", "multiply").
    explicit Stone(const nlohmann::json& record);

    const std::string& color() const override { return color_; }
    /// Recolours the stone; its removal and loss both burst in the new colour.
    void setColor(const std::string& color) override;
    const std::vector<std::string>& colors() const override { return colors_; }
    bool isEqualByColors(const std::vector<std::string>& list) const override;
    void changeColor(const std::string& color) override;

    int32_t multiply() const { return multiply_; }
    /// With the "prosperity" amulet a multiplier of 2 becomes 3.
    void setMultiply(int32_t value);
    int32_t multiplyValue() const override { return multiply_; }
    double brightness() const { return brightness_; }
    void setBrightness(double value);

    void simpleGraphics() override;
    void fineGraphics() override;
    void destructor() override;

private:
    static std::unique_ptr<BlockAnimation> destroyMovie(const std::string& color);

    std::string color_;
    std::vector<std::string> colors_;
    int32_t multiply_ = 1;
    double brightness_ = 0;
};

}  // namespace nestora
