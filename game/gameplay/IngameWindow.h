#pragma once
// Placeholder of the level screen container.

#include <memory>

#include "vexel/display/DisplayGroup.h"

namespace nestora {

/// The level screen. Placeholder: only the animation layer over the field (the layer that
/// moves and scales with the field, not scrolled with the blocks), set by whoever builds the
/// screen; none while no level screen exists. The level screen and HUD issue builds the rest.
class IngameWindow final {
public:
    IngameWindow() = delete;
    static std::shared_ptr<vexel::DisplayGroup> getAnimationLayer() { return layer().lock(); }
    static void setAnimationLayer(const std::shared_ptr<vexel::DisplayGroup>& l) { layer() = l; }
    /// The level HUD container (flying scores go there), or null.
    static std::shared_ptr<vexel::DisplayGroup> gameContainer() { return hud().lock(); }
    static void setGameContainer(const std::shared_ptr<vexel::DisplayGroup>& g) { hud() = g; }
    static void resetForTests() {
        layer().reset();
        hud().reset();
    }

private:
    static std::weak_ptr<vexel::DisplayGroup>& hud() {
        static std::weak_ptr<vexel::DisplayGroup> held;
        return held;
    }
    static std::weak_ptr<vexel::DisplayGroup>& layer() {
        static std::weak_ptr<vexel::DisplayGroup> held;
        return held;
    }
};

}  // namespace nestora
