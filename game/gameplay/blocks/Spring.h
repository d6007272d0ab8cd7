#pragma once
// The spring block: a tap clears its row, or its column in the window when vertical.

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "game/gameplay/blocks/Block.h"
#include "game/gameplay/interfaces/IFindingWhenDelete.h"

namespace nestora {

/// Type "spring", a marshmallow on a spring of its "color". Vertical only for the exact
/// "param" "vertical", else horizontal. Usable from the moment it is visible; "use_marshmelow"
/// when its removal clip starts.
class Spring : public Block, public IFindingWhenDelete {
public:
    /// Orientations of a spring.
    static constexpr int VERTICAL = 1;
    static constexpr int HORIZONTAL = 2;

    explicit Spring(const nlohmann::json& record);
    const std::string& color() const { return color_; }
    void setColor(const std::string& color);
    int springType() const { return springType_; }
    void simpleGraphics() override;
    void fineGraphics() override;
    /// The marshmallow of the static clip (what the tutorial's arrow points at).
    std::shared_ptr<vexel::DisplayNode> getGraphic() override;
    void destructor() override;

protected:
    void playDestroyAnimation(nlohmann::json params = nullptr) override;

private:
    std::string color_;
    int springType_ = HORIZONTAL;
    std::shared_ptr<vexel::DisplayNode> img_;
};

}  // namespace nestora
