/*
 * Shows the locations as a column of tiles in one container, which the player drags and pinches.
 * Touches and level jumps set a target, clamped to the map's limits, and a frame handler eases the
 * container towards it. As the container moves, tiles that leave the screen are cleared and
 * unloaded, and those that enter it are queued, loaded batch by batch and attached. The pinch
 * scale sits on the map itself and the zoom on the container, so the limits must be worked out
 * again when either changes. init puts the map on show and clear takes it down.
 */
#include "game/gui/map/Map.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "game/config/SoundNames.h"
#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/figures/User.h"
#include "game/figures/Userlevels.h"
#include "game/gui/map/GrassTile.h"
#include "game/gui/map/MapRoadPointsCoords.h"
#include "game/gui/map/MapTile.h"
#include "game/gui/tutorial/TutorialBase.h"
#include "game/mobile/Config.h"
#include "game/utils/AssetLoader.h"
#include "game/utils/Log.h"
#include "game/utils/SharedManager.h"
#include "game/utils/SoundManager.h"
#include "vexel/events/EventType.h"
#include "vexel/runtime/TestReset.h"

namespace nestora {

namespace {

// Holds the computed scale until it is reset; an empty slot makes _SCALE_Y work it out again.
std::optional<double>& scaleYSlot() {
    static std::optional<double> value;
    return value;
}

// Cuts toward zero, so -3.7 gives -3. Infinity and NaN give 0, and the clamp keeps the cast within
// 32 bits: 1e12 becomes 2000000000.
int32_t whole(double v) {
    if (!std::isfinite(v)) return 0;
    return static_cast<int32_t>(std::trunc(std::clamp(v, -2.0e9, 2.0e9)));
}

// The six keys of the saved view; nothing else of the stored object is read.
const char* const kViewKeys[] = {"x", "y", "scaleX", "scaleY", "pivotX", "pivotY"};

}  // namespace

bool Map::IS_BLOCKED = false;
bool Map::MOVE_TO_NEW_LEVEL_REQUEST = false;

double Map::_SCALE_Y() {
    auto& slot = scaleYSlot();
    if (!slot) {
        const double myScale = Config::my_scale > 0 ? Config::my_scale : 1;
        // Computed once and kept, so a change of stage height has no effect here until the slot is
        // reset, as onResize does.
        slot = Config::stageHeight / ((1024.0 + upperVisibleZone) * myScale);
    }
    return *slot;
}

void Map::resetForTests() {
    IS_BLOCKED = false;
    MOVE_TO_NEW_LEVEL_REQUEST = false;
    scaleYSlot().reset();
}

Map::Map() {
    mapZoom = Config::isSocialNetwork ? SOCIAL_MAP_ZOOM : _MOBILE_MAP_ZOOM();
    MapRoadPointsCoords::init();
    create();
    auto& bus = VexelGlobalEventDispatcher::instance();
    resize_ = bus.addEventListener(EngineEvents::STAGE_RESIZED, [this](const GameEvent&) { onResize(); });
    // For the map's whole life: any dialog shown takes the player's attention from the map.
    attention_ =
        bus.addEventListener(EngineEvents::DIALOG_SHOW, [this](const GameEvent&) { dialogWasShowed = true; });
    mapShow_ = bus.addEventListener(EngineEvents::MAP_SHOW, [this](const GameEvent&) { onMapShow(); });
}

// Loader callbacks hold a weak pointer to this flag, which expires with the map, so a load that
// ends later does not touch a dead object.
Map::~Map() {
    *alive_ = false;
}

double Map::zoom() const {
    const double myScale = Config::my_scale > 0 ? Config::my_scale : 1;
    return myScale * mapZoom * additionalZoomMultiplier;
}

void Map::create() {
    mapTilesNum_ = static_cast<int32_t>(Config::MAX_NUM_LOCATION());
    islandContainer_ = std::make_shared<vexel::DisplayGroup>();
    // The order matters: the container's scale needs the multiplier, and the bounds need the zoom
    // as well as the restored scale and position.
    setAdditionalZoomMultiplier();
    islandContainer_->setScaleX(zoom());
    islandContainer_->setScaleY(zoom());
    restoreView();
    setMapBounds();
    if (_mapTiles.empty()) {
        for (int32_t location = 1; location <= mapTilesNum_; ++location) {
            auto tile = std::make_shared<MapTile>(location, *this);
            tile->setY(getLocationUpperY(location));
            _mapTiles.push_back(tile);
        }
        // Locations count from 1, so the list has one spare entry at index 0.
        _isInitLocation.assign(static_cast<size_t>(mapTilesNum_) + 1, false);
    }
    Log::add("MAP CREATED");
}

void Map::setAdditionalZoomMultiplier() {
    // Set back to 1 first because zoom() includes it. A grass width of 1536 at zoom 0.5 is 768; on
    // a stage 960 wide the multiplier becomes 1.25, which just fills the width.
    additionalZoomMultiplier = 1;
    const double w = GrassTile::countX * GrassTile::textureSize * zoom();
    if (w > 0 && w < Config::stageWidth) additionalZoomMultiplier = Config::stageWidth / w;
}

void Map::restoreView() {
    // A stored view is outside input: only the six keys, as finite numbers, with the scale in
    // the pinch limits; anything else falls back to the default view.
    auto stored = SharedManager::getSettingOfflineData(SharedManager::MAP_SCALE);
    bool valid = stored && stored->is_object();
    double values[6] = {0, 0, 1, 1, 0, 0};
    for (int i = 0; valid && i < 6; ++i) {
        auto it = stored->find(kViewKeys[i]);
        if (it == stored->end() || !it->is_number() || !std::isfinite(it->get<double>()) ||
            std::fabs(it->get<double>()) > 1.0e7) {
            valid = false;
            break;
        }
        values[i] = it->get<double>();
    }
    if (!valid) {
        Log::add("Params for map scaling are empty! Default settings are used!");
        setPosition(0, 0);
        setPivotX(0);
        setPivotY(0);
        setScale(1);
        return;
    }
    // Both axes take the stored scaleX, so the map cannot come back stretched; scaleY is checked
    // but not used.
    const double scale = std::clamp(values[2], _MIN_SCALE_LIMIT(), _MAX_SCALE_LIMIT);
    setX(values[0]);
    setY(values[1]);
    setScaleX(scale);
    setScaleY(scale);
    setPivotX(values[4]);
    setPivotY(values[5]);
}

void Map::saveScale() {
    // The names must match kViewKeys, since restoreView drops the whole view when one is missing.
    nlohmann::json view = {{"x", x()},           {"y", y()},           {"scaleX", scaleX()},
                           {"scaleY", scaleY()}, {"pivotX", pivotX()}, {"pivotY", pivotY()}};
    SharedManager::setSettingOfflineData(SharedManager::MAP_SCALE, view);
}

// Finds how far the container may move so that the stage stays covered. At scale s the stage shows
// 1/s of its size in map units, and the error terms correct for scaling about a pivot equal to the
// position, as pinch leaves it. With a zoomed width of 1536, a stage of 1000, s = 2 and x = 100, w
// is 1036 and errorX is -50, so x may run from -986 to 50.
void Map::setMapBounds() {
    const double s = scaleX() != 0 ? scaleX() : 1;
    const int32_t w = whole(Config::MAP_TILE_W * zoom() - Config::stageWidth / s);
    const int32_t h = whole(Config::MAP_TILE_H * mapTilesNum_ * zoom() - Config::stageHeight / s);
    const int32_t errorX = whole((1 - s) * x() / s);
    const int32_t errorY = whole((1 - s) * y() / s);
    mapBounds_.left = -w - errorX;
    mapBounds_.right = -errorX;
    mapBounds_.top = -h - errorY;
    mapBounds_.bottom = -errorY;
}

void Map::setMaxY() {
    const double s = scaleX() != 0 ? scaleX() : 1;
    const int32_t location = Config::iam ? Config::iam->loc() : 1;
    const double errorY = (1 - s) * y() / s;
    // Stops the view a little above the player's location. With 10 locations, the player in the
    // fourth and zoom 1, the limit is -6144 plus the visible zone, less the pivot correction.
    maxY_ = whole((mapTilesNum_ - location) * (-1024 * zoom()) + upperVisibleZone * zoom() - errorY);
}

int32_t Map::getLocationUpperY(int32_t location) const {
    // The highest location is at the top: of 10 locations, number 10 starts at 0 and number 1 at
    // 9216.
    return (mapTilesNum_ - location) * 1024;
}

int32_t Map::clampX(double value) const {
    // The upper limit is applied last, so it wins when the map is smaller than the stage and the
    // limits cross.
    return whole(std::min(std::max(value, static_cast<double>(mapBounds_.left)),
                          static_cast<double>(mapBounds_.right)));
}

int32_t Map::clampY(double value) const {
    const double s = scaleX();
    int32_t target = whole(std::min(std::max(value, static_cast<double>(mapBounds_.top)),
                                    mapBounds_.bottom + upperVisibleZone * zoom() * s));
    // The player's own limit comes on top of the map's edge, so setMaxY must have run for the
    // present location and zoom.
    if (target > maxY_) target = maxY_;
    return target;
}

void Map::mapXGo(double value, bool immediate) {
    if (immediate) {
        mapTargetX_ = clampX(value);
        islandContainer_->setX(mapTargetX_);
    }
    // Compares with the value as asked, not as clamped. If 50 is asked at once where the edge is
    // 0, the container goes to 0 but easing is still switched on; the next frame calls this again
    // with 0 and ends the movement.
    if (islandContainer_->x() == value) {
        easingX_ = false;
        updateEasing();
        movementOver();
        return;
    }
    stopAnim();
    mapTargetX_ = clampX(value);
    easingX_ = true;
    updateEasing();
}

// Works as mapXGo does, with the vertical limits.
void Map::mapYGo(double value, bool immediate) {
    if (immediate) {
        mapTargetY_ = clampY(value);
        islandContainer_->setY(mapTargetY_);
    }
    if (islandContainer_->y() == value) {
        easingY_ = false;
        updateEasing();
        movementOver();
        return;
    }
    stopAnim();
    mapTargetY_ = clampY(value);
    easingY_ = true;
    updateEasing();
}

// Both axes share one frame listener, which is added when the first begins to ease and dropped
// when neither does.
void Map::updateEasing() {
    if (!easingX_ && !easingY_) {
        easing_.reset();
        return;
    }
    if (easing_.active()) return;
    easing_ = addEventListener(vexel::EventType::EnterFrame, [this](vexel::Event&) { easeFrame(); });
}

void Map::easeFrame() {
    // Keeps the map alive to the end of the step, as a listener told of the movement's end may let
    // go of it.
    auto pin = shared_from_this();
    if (easingX_) {
        // Each frame covers 15% of the rest: from 0 to 100 it passes 15 and 27.75, and after 29
        // frames less than 1 is left and it snaps to the target.
        const double x = islandContainer_->x() + (mapTargetX_ - islandContainer_->x()) * 0.15;
        islandContainer_->setX(x);
        if (std::fabs(mapTargetX_ - x) < 1) mapXGo(mapTargetX_, true);
    }
    // Vertical easing waits while locations load and goes on afterwards, since its flag stays set.
    if (easingY_ && !_isLoading) {
        const double y = islandContainer_->y() + (mapTargetY_ - islandContainer_->y()) * 0.15;
        islandContainer_->setY(y);
        // Tiles are checked again only after a move of about a quarter tile, not on every frame.
        if (y > _topTargetYforUpdateMap || y < _bottomTargetYforUpdateMap) updateLocationsVisibility();
        if (std::fabs(mapTargetY_ - y) < 1) mapYGo(mapTargetY_, true);
    }
}

void Map::movementOver() {
    startAnim();
    // Callers clear their axis flag first, so the event goes out when the last moving axis comes
    // to rest.
    if (!easingX_ && !easingY_) dispatchEventWith(EngineEvents::MAP_MOVEMENT_OVER);
}

void Map::startAnim() {
    for (auto& tile : _mapTiles) tile->startAnim();
}

void Map::stopAnim() {
    for (auto& tile : _mapTiles) tile->stopAnim();
}

bool Map::touchesBlocked() const {
    if (IS_BLOCKED) return true;
    return TutorialBase::instance && !TutorialBase::instance->emptyMask();
}

void Map::onTouchMap(const vexel::TouchEvent& event) {
    if (touchesBlocked()) return;
    const auto& touches = event.touches();
    if (touches.size() == 1 && touches[0].phase == vexel::TouchPhase::Moved) {
        const double s = scaleX() != 0 ? scaleX() : 1;
        const double dx = (touches[0].globalX - touches[0].previousGlobalX) / s;
        const double dy = (touches[0].globalY - touches[0].previousGlobalY) / s;
        // The drag is added to the target, not to the present place, so quick moves add up while
        // the easing lags behind. At scale 2 a drag of 10 shifts the target by 5.
        mapXGo(mapTargetX_ + dx);
        mapYGo(mapTargetY_ + dy);
    } else if (touches.size() == 2 && touches[0].phase == vexel::TouchPhase::Moved) {
        pinch(event);
    }
}

void Map::pinch(const vexel::TouchEvent& event) {
    const auto& touches = event.touches();
    const vexel::DisplayNode* space = parent();
    const vexel::Point a = touches[0].getLocation(space);
    const vexel::Point b = touches[1].getLocation(space);
    const vexel::Point a0 = touches[0].getPreviousLocation(space);
    const vexel::Point b0 = touches[1].getPreviousLocation(space);
    const int32_t midX = (whole(a.x) + whole(b.x)) >> 1;
    const int32_t midY = (whole(a.y) + whole(b.y)) >> 1;
    // Position and pivot both go to the point midway between the fingers, so that the scaling
    // happens about it.
    setX(midX);
    setPivotX(midX);
    setY(midY);
    setPivotY(midY);
    const double before = std::hypot(a0.x - b0.x, a0.y - b0.y);
    // Fingers that were on one point give no ratio, and dividing by their distance would fail.
    if (before <= 0) return;
    const double next = scaleX() * std::hypot(a.x - b.x, a.y - b.y) / before;
    // A step beyond the limits is skipped, not clamped; written this way, the test also turns away
    // NaN. From scale 1, fingers going from 100 to 120 apart give 1.2.
    if (!(next > _MIN_SCALE_LIMIT() && next < _MAX_SCALE_LIMIT)) return;
    setScaleX(next);
    setScaleY(next);
    // Both limits depend on the new scale and must be ready before the moves below clamp to them.
    setMaxY();
    setMapBounds();
    const double dx = (a.x - a0.x) / next;
    const double dy = (a.y - a0.y) / next;
    mapXGo(mapTargetX_ + dx, true);
    mapYGo(mapTargetY_ + dy, true);
}

void Map::moveMapToLevel(int32_t level, int32_t location, bool immediate) {
    const vexel::Point p = MapRoadPointsCoords::getCoordsForLevel(level);
    // Puts the level's point at half the stage height. With 10 locations, location 4, zoom 1, p.y
    // = 0 and a stage of 800, y is -6144 - 512 + 400 = -6256.
    const double y =
        -(mapTilesNum_ - location) * 1024.0 * zoom() - (512 + p.y) * zoom() + Config::stageHeight * 0.5;
    mapYGo(y, immediate);
    const double freeWidth = Config::stageWidth - MENU_COLUMN_WIDTH;
    // The sum is cut to a whole number, so an immediate move within the limits matches exactly in
    // mapXGo and ends at once.
    const int32_t x = whole(whole(whole(-710 - viewCentreX(p.x)) * zoom()) + freeWidth * 0.5);
    mapXGo(x, immediate);
}

double Map::viewCentreX(double pointX) const {
    const auto road = MapRoadPointsCoords::spanX();
    if (!road || zoom() <= 0) return pointX;
    // Half a point and a little air keep the point whole at the screen's edge.
    const double reach =
        std::max(0.0, ((Config::stageWidth - MENU_COLUMN_WIDTH) * 0.5 - POINT_ROOM) / zoom());
    // Prefers the middle of the road and leaves it only as far as the point needs. With a road
    // from 0 to 400, a point at 500 and a reach of 250, the centre is 250. A reach below 0 would
    // put the clamp's limits in the wrong order.
    return std::clamp((road->left + road->right) * 0.5, pointX - reach, pointX + reach);
}

bool Map::mustBeOnScreen(int32_t upperY, int32_t lowerY) const {
    const double myScale = Config::my_scale > 0 ? Config::my_scale : 1;
    const int32_t a = whole(upperY * zoom());
    const int32_t b = whole(lowerY * zoom());
    // The window is half a tile larger above and below, so tiles load before they are seen: with y
    // = -2000, a stage of 800 and my_scale 1 it runs from 1488 to 3312.
    const int32_t top = whole(-islandContainer_->y() - 512 * myScale);
    const int32_t bottom = whole(top + Config::stageHeight + 1024 * myScale);
    // The last test catches a span that covers the whole window with both edges outside it.
    return (top <= a && a <= bottom) || (top <= b && b <= bottom) || (a <= top && b >= bottom);
}

MapTile* Map::tile(int32_t location) const {
    if (location < 1 || location > static_cast<int32_t>(_mapTiles.size())) return nullptr;
    return _mapTiles[static_cast<size_t>(location - 1)].get();
}

void Map::updateLocationsVisibility() {
    const int32_t step = whole(1024 * zoom()) >> 2;
    _topTargetYforUpdateMap = whole(islandContainer_->y() + step);
    _bottomTargetYforUpdateMap = whole(islandContainer_->y() - step);
    for (int32_t location = 1; location <= mapTilesNum_; ++location) {
        MapTile& t = *_mapTiles[static_cast<size_t>(location - 1)];
        // Only attached tiles are taken down. A location still loading keeps its mark and so is
        // not queued twice.
        if (t.parent() != islandContainer_.get()) continue;
        if (mustBeOnScreen(getLocationUpperY(location), getLocationBottomY(location))) continue;
        islandContainer_->removeChild(&t);
        t.clear();
        AssetLoader::instance().unloadLocation(location);
        _isInitLocation[static_cast<size_t>(location)] = false;
    }
    for (int32_t location = 1; location <= mapTilesNum_; ++location) {
        if (_isInitLocation[static_cast<size_t>(location)]) continue;
        if (!mustBeOnScreen(getLocationUpperY(location), getLocationBottomY(location))) continue;
        _stackOfLoadingLocs.push_back(location);
        // Marked when queued, not when loaded, so later checks pass over it while it waits.
        _isInitLocation[static_cast<size_t>(location)] = true;
    }
    loadWaitingLocations();
    for (auto& t : _mapTiles)
        if (t->parent() == islandContainer_.get()) t->updateVisibility();
}

void Map::loadWaitingLocations() {
    if (_isLoading || _stackOfLoadingLocs.empty()) return;
    // Set before the loader is called, so that a loader answering at once still leaves the flag
    // down.
    _isLoading = true;
    std::vector<int32_t> batch;
    // The swap empties the queue, so locations that come up during this batch gather for the next,
    // which starts when this one is done.
    batch.swap(_stackOfLoadingLocs);
    std::weak_ptr<bool> alive = alive_;
    AssetLoader::instance().loadLocations(
        batch,
        [this, alive] {
            if (alive.expired()) return;
            _isLoading = false;
            loadWaitingLocations();
        },
        [this, alive](int32_t location) {
            if (!alive.expired()) onLocationLoaded(location);
        });
}

void Map::onLocationLoaded(int32_t location) {
    Userlevels::loadLevelsForLocation(location);
    MapTile* t = tile(location);
    // A location that left the window (or a map cleared) while it loaded gets no tile.
    if (!t || !_isInited || !_isInitLocation[static_cast<size_t>(location)]) return;
    // A tile already in the container is not set up a second time.
    if (t->parent() == islandContainer_.get()) return;
    addTile(*t);
}

void Map::addTile(MapTile& t) {
    t.init();
    islandContainer_->addChild(t.shared_from_this());
    // Sorted by height, so the drawing order does not depend on which location finished loading
    // first.
    islandContainer_->sortChildren(
        [](const vexel::DisplayNode& a, const vexel::DisplayNode& b) { return a.y() < b.y(); });
}

void Map::centreOnLastLevel() {
    // The limit follows the player's location, which may have changed, and the jump below is
    // clamped to it.
    setMaxY();
    if (!Config::iam) return;
    moveMapToLevel(Config::iam->lastLevl(), Config::iam->lastLocaton(), true);
}

void Map::listenToTouches(bool on) {
    if (!on) {
        touch_.reset();
        return;
    }
    // Repeated calls keep the one listener, so a drag is not counted twice.
    if (touch_.active()) return;
    touch_ = addEventListener(vexel::EventType::Touch, [this](vexel::Event& e) {
        if (auto* te = dynamic_cast<vexel::TouchEvent*>(&e)) onTouchMap(*te);
    });
}

void Map::init() {
    IS_BLOCKED = false;
    addChild(islandContainer_);
    listenToTouches(true);
    SoundManager::playMusic(SoundNames::MUSIC_MENU);
    setMaxY();
    auto& bus = VexelGlobalEventDispatcher::instance();
    dialogShow_ = bus.addEventListener(EngineEvents::DIALOG_SHOW, [this](const GameEvent&) { stopAnim(); });
    dialogClose_ =
        bus.addEventListener(EngineEvents::DIALOG_CLOSE, [this](const GameEvent&) { startAnim(); });
    // Must be set before locations are queued, because onLocationLoaded adds no tile until it is.
    _isInited = true;
    setBlockConditions();
    updateLocationsVisibility();
    Log::add("MAP INITIATED");
}

void Map::clear() {
    dialogShow_.reset();
    dialogClose_.reset();
    wallWait_.reset();
    touch_.reset();
    removeListenersOwnedBy(this);
    easing_.reset();
    easingX_ = easingY_ = false;
    for (int32_t location = 1; location <= mapTilesNum_; ++location) {
        MapTile& t = *_mapTiles[static_cast<size_t>(location - 1)];
        t.clear();
        if (t.parent() == islandContainer_.get()) islandContainer_->removeChild(&t);
        // Without its mark, a location that finishes loading after this gets no tile, and the next
        // init can queue it again.
        _isInitLocation[static_cast<size_t>(location)] = false;
    }
    _stackOfLoadingLocs.clear();
    if (islandContainer_->parent() == this) removeChild(islandContainer_.get());
    _isInited = false;
    Log::add("MAP CLEARED");
}

void Map::onResize() {
    if (TutorialBase::instance) TutorialBase::instance->RotateDlg();
    // A phone's screen keeps its size; a desktop window does not. The map takes the zoom a run
    // started at the new size would take, so a resized window shows what a fresh one shows.
    scaleYSlot().reset();
    mapZoom = Config::isSocialNetwork ? SOCIAL_MAP_ZOOM : _MOBILE_MAP_ZOOM();
    // Needs the new base zoom from the line above; the container's scale and the bounds then
    // follow from it.
    setAdditionalZoomMultiplier();
    islandContainer_->setScaleX(zoom());
    islandContainer_->setScaleY(zoom());
    setMapBounds();
    // A map that is not on show only takes the new zoom and bounds; init checks its tiles later.
    if (islandContainer_->parent() == this) {
        centreOnLastLevel();
        updateLocationsVisibility();
    }
    for (auto& t : _mapTiles) t->resizeElement();
}

namespace {
// Registers the reset when the program's static objects are built.
const vexel::TestReset resetsMap{vexel::ResetStage::Services, &Map::resetForTests};
}  // namespace

}  // namespace nestora
