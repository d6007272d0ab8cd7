#pragma once
// The one colour of an egg or a ball.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/gameplay/blocks/Block.h"
#include "game/gameplay/interfaces/IActivatingByColor.h"

namespace nestora {

/// A block of one colour from its record's "color" and "colors" (the factory fills "colors"
/// with the one colour when the record has none).
class ColouredBlock : public Block, public IActivatingByColor {
public:
    explicit ColouredBlock(const nlohmann::json& record);
    const std::string& color() const override { return color_; }
    /// Replaces the colour and the list; the egg redraws, the ball does not.
    void setColor(const std::string& color) override;
    const std::vector<std::string>& colors() const override { return colors_; }
    bool isEqualByColors(const std::vector<std::string>& list) const override;
    void destructor() override;

protected:
    virtual bool redrawsOnRecolour() const = 0;

    std::string color_;
    std::vector<std::string> colors_;
};

}  // namespace nestora
