#pragma once
// The many-colour stone: a member of the group of every colour it carries.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/gameplay/blocks/Block.h"
#include "game/gameplay/interfaces/IActivatingByColor.h"
#include "game/gameplay/interfaces/IChangingColor.h"
#include "game/gameplay/interfaces/IFindingWhenDelete.h"
#include "game/gameplay/interfaces/IUsualBlock.h"

namespace nestora {

/// Type "stone_many_colors": its "colors" list (repeats kept) draws the first two on its halves;
/// a tap removes a one-colour group around it for each distinct colour. Reading `color` picks
/// one entry at random on every read.
class StoneManyColor : public Block,
                       public IActivatingByColor,
                       public IUsualBlock,
                       public IFindingWhenDelete,
                       public IChangingColor {
public:
    explicit StoneManyColor(const nlohmann::json& record);

    const std::string& color() const override;
    /// Every entry becomes the colour; the looks are rebuilt at (35, 35).
    void setColor(const std::string& color) override;
    /// The distinct colours in first-occurrence order.
    const std::vector<std::string>& colors() const override { return distinct_; }
    const std::vector<std::string>& getRealColors() const { return colors_; }
    bool isEqualByColors(const std::vector<std::string>& list) const override;
    void changeColor(const std::string& color) override;

    void simpleGraphics() override;
    void fineGraphics() override;
    void destructor() override;

private:
    void rememberColours(std::vector<std::string> list);
    std::string describe(const std::string& kind) const;

    std::vector<std::string> colors_;
    std::vector<std::string> distinct_;
};

}  // namespace nestora
