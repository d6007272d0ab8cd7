/*
 * Stacks the parts of one location and runs the life of its wall of trees. init() fills the grass
 * and the picture, then adds a wall if the location is the player's own or the one just left. In
 * the second case the wall waits for the preloader to go, plays its animation and is destroyed at
 * the end. Changes to the children have to be followed by orderChildren(), which keeps the wall
 * lowest.
 */
#include "game/gui/map/MapTile.h"

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/figures/User.h"
#include "game/gui/dialogs/FrameLayout.h"
#include "game/gui/map/GrassTile.h"
#include "game/gui/map/Map.h"
#include "game/gui/map/MapTileGraphics.h"
#include "game/gui/map/MapWallOfTrees.h"
#include "game/mobile/Config.h"
#include "game/utils/Log.h"

namespace nestora {

MapTile::MapTile(int32_t location, const Map& map) : location_(location) {
    graphics_ = std::make_shared<MapTileGraphics>(location, map);
    addChild(graphics_);
    grass_ = std::make_shared<GrassTile>(location, map);
    addChildAt(grass_, 0);
}

MapTile::~MapTile() {
    destroyWall();
}

void MapTile::init() {
    grass_->init();
    graphics_->init();
    if (Config::iam) {
        User& user = *Config::iam;
        // The location just left comes first: its wall is there to be opened, while the wall at
        // the player's own location simply stands.
        if (user.isNewLoc && user.lastLocaton() == location_) {
            addWall();
            preloaderRemoved_ = VexelGlobalEventDispatcher::instance().addEventListener(
                EngineEvents::PRELOADER_REMOVED, [this](const GameEvent&) { onPreloaderRemoved(); });
        } else if (location_ >= FIRST_LOCATION_TO_APPEAR && location_ == user.loc()) {
            addWall();
        }
    }
    updateVisibility();
}

void MapTile::addWall() {
    if (!wall_) {
        try {
            // A broken wall layout costs only the wall: wall_ stays null, which the other methods
            // allow for.
            wall_ = std::make_shared<MapWallOfTrees>();
        } catch (const LayoutError& error) {
            Log::add(std::string("[MapTile] no wall of trees: ") + error.what());
            return;
        }
    }
    if (wall_->parent() != this) addChild(wall_);
    orderChildren();
}

void MapTile::onPreloaderRemoved() {
    preloaderRemoved_.reset();
    if (!wall_) return;
    // The wall of the last location is not played, so no end of an animation would release the
    // map; it is released here.
    if (location_ == static_cast<int32_t>(Config::MAX_NUM_LOCATION())) {
        Map::IS_BLOCKED = false;
        Config::MAP_MOVE = false;
        return;
    }
    wallFinished_ = wall_->addEventListener(EngineEvents::FINISH_ANIMATION, [this](vexel::Event&) {
        wallFinished_.reset();
        destroyWall();
    });
    wall_->playAnimAndRemove();
}

void MapTile::destroyWall() {
    wallFinished_.reset();
    if (!wall_) return;
    // Moved out first, so wall_ is already null while the wall is being taken down.
    auto wall = std::move(wall_);
    wall->destroyWithPlate();
}

void MapTile::orderChildren() {
    if (wall_ && wall_->parent() == this) {
        // The grass moves to 1 and then the wall to 0, which gives wall, grass, picture from the
        // bottom up.
        setChildIndex(grass_.get(), 1);
        setChildIndex(wall_.get(), 0);
    } else {
        setChildIndex(grass_.get(), 0);
    }
}

void MapTile::updateVisibility() {
    grass_->redraw();
    graphics_->updateVisibility();
    orderChildren();
}

void MapTile::startAnim() {
    graphics_->startReels();
}

void MapTile::stopAnim() {
    graphics_->stopReels();
}

void MapTile::clear() {
    // Dropped first, so a preloader event that comes late cannot start a wall on a cleared tile.
    preloaderRemoved_.reset();
    grass_->clear();
    graphics_->clear();
    destroyWall();
}

void MapTile::resizeElement() {
    graphics_->resizeElement();
    orderChildren();
}

}  // namespace nestora
