#pragma once
// The level screen container: the field and the in-level HUD container above it.

#include <memory>
#include <string>
#include <vector>

#include "vexel/display/DisplayGroup.h"
#include "vexel/events/Subscription.h"

namespace nestora {

class LevelInfo;
class MenuInGame;

/// The container of the level in play, one at a time: the field object, then the HUD
/// container `MenuInGame` ("gameContainer"). `instance` makes it on first access and
/// `destroy` clears it, so each level gets a new one. It gives every effect the animation
/// layer that moves and scales with the field.
class IngameWindow : public vexel::DisplayGroup {
public:
    /// How far the level screen is moved down on screens higher than 1024 px.
    static inline double Y_SHIFT = 0;
    /// The container's distance from the stage's top at the stage's size now, in stage pixels.
    static double stageOffsetY();

    /// The container, made on first access.
    static std::shared_ptr<IngameWindow> instance();
    /// The container, or null: a read that never makes one.
    static std::shared_ptr<IngameWindow> current();

    /// Builds the level screen: the start report, the random colours, the field, the HUD.
    /// False when the in-level screen's layout is missing or has no field holder.
    bool startGame(const std::vector<std::string>& colors, const std::shared_ptr<LevelInfo>& levelInfo);
    /// The HUD container of the level screen, null while there is none.
    static std::shared_ptr<MenuInGame> menuInGame();
    /// The HUD container ("gameContainer", flying score texts go there), or the one a bare
    /// field fixture set; null while neither exists.
    static std::shared_ptr<vexel::DisplayGroup> gameContainer();
    static void setGameContainer(const std::shared_ptr<vexel::DisplayGroup>& container);
    /// Takes the level screen down: the HUD, the field, the resize listener, the instance.
    void destroy();

    /// The layer over the field of the level screen (or the one a bare field fixture set),
    /// null while neither exists.
    static std::shared_ptr<vexel::DisplayGroup> getAnimationLayer();
    /// The layer of the booster effects: over the field, unclipped (the animation layer
    /// without a level screen).
    static std::shared_ptr<vexel::DisplayGroup> getEffectLayer();
    /// The animation layer of a bare field without a level screen (the headless fixture).
    static void setAnimationLayer(const std::shared_ptr<vexel::DisplayGroup>& layer);
    static void resetForTests();

private:
    struct PassKey {};

public:
    explicit IngameWindow(PassKey);

private:
    void onResizeIngame();
    static std::shared_ptr<IngameWindow>& slot();
    static std::weak_ptr<vexel::DisplayGroup>& standIn();
    static std::weak_ptr<vexel::DisplayGroup>& hudStandIn();

    std::shared_ptr<MenuInGame> gameContainer_;
    vexel::Subscription resize_;
};

}  // namespace nestora
