#pragma once
// One location of the saga map.

#include <cstdint>
#include <memory>

#include "vexel/display/DisplayGroup.h"
#include "vexel/events/Subscription.h"

namespace nestora {

class Map;
class GrassTile;
class MapTileGraphics;
class MapWallOfTrees;

/// A location tile: the wall of trees (at the player's location, or opening at the location
/// just left), the grass and the location's picture, from the bottom up. Made with the map and
/// reused; initialised when the location's assets arrive, cleared when it leaves the screen.
class MapTile : public vexel::DisplayGroup {
public:
    static constexpr int32_t FIRST_LOCATION_TO_APPEAR = 1;

    MapTile(int32_t location, const Map& map);
    ~MapTile() override;

    void init();
    void clear();
    void updateVisibility();
    void startAnim();
    void stopAnim();
    void resizeElement();

    int32_t location() const { return location_; }
    GrassTile& grass() const { return *grass_; }
    MapTileGraphics& graphics() const { return *graphics_; }
    /// The wall of trees, or null.
    MapWallOfTrees* wallOfTrees() const { return wall_.get(); }

private:
    void addWall();
    void destroyWall();
    void onPreloaderRemoved();
    void orderChildren();

    int32_t location_;
    std::shared_ptr<GrassTile> grass_;
    std::shared_ptr<MapTileGraphics> graphics_;
    std::shared_ptr<MapWallOfTrees> wall_;
    vexel::Subscription preloaderRemoved_;
    vexel::Subscription wallFinished_;
};

}  // namespace nestora
