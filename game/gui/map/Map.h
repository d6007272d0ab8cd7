#pragma once
// The saga map: a column of location tiles the player drags and pinches, holding tiles and
// assets only for the locations near the view.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "vexel/display/DisplayGroup.h"
#include "vexel/events/Subscription.h"
#include "vexel/events/TouchEvent.h"

namespace nestora {

class MapTile;

/// The map screen and its camera. Location 1 lies at the bottom; each tile sits at
/// x 0, y `getLocationUpperY(L)` in `islandContainer`, whose scale is `zoom` and whose
/// position is the camera. The map sprite's own transform is the pinch (and the saved view).
class Map : public vexel::DisplayGroup {
public:
    /// While set, dragging, zooming and road-point taps are ignored.
    static bool IS_BLOCKED;
    /// Set when the player has moved on to a new level or location: the next show of the map
    /// plays the move there (and clears the flag).
    static bool MOVE_TO_NEW_LEVEL_REQUEST;

    static constexpr double SOCIAL_MAP_ZOOM = 0.7;
    /// Design pixels that may be shown above the top of the player's location.
    static constexpr int32_t upperVisibleZone = 250;
    static constexpr double _MAX_SCALE_LIMIT = 2;
    /// Screen pixels the menu's buttons take along the right edge, and the room a road point
    /// needs from the edge of the free width to show whole.
    static constexpr double MENU_COLUMN_WIDTH = 80;
    static constexpr double POINT_ROOM = 60;
    /// The share of the screen one location and its upper zone span, computed once.
    static double _SCALE_Y();
    static double _MOBILE_MAP_ZOOM() { return _SCALE_Y() * 1.1; }
    static double _MIN_SCALE_LIMIT() { return _SCALE_Y() / _MOBILE_MAP_ZOOM(); }

    /// Clears both flags and the once-computed scale, for tests.
    static void resetForTests();

    /// The allowed range of the container's position (whole numbers).
    struct Bounds {
        int32_t left = 0, right = 0, top = 0, bottom = 0;
    };

    Map();
    ~Map() override;

    /// Shows the map for the current player position; after a won level it then plays the
    /// return: the stars of the won point, the glide to the new level and the follow-ups.
    void init();
    /// Hides what init built; tiles, camera and saved view stay.
    void clear();
    bool isInited() const { return _isInited; }
    void updateLocationsVisibility();

    double zoom() const;
    /// The pinch scale (the map sprite's scaleX).
    double mapScale() const { return scaleX(); }
    /// Writes the map sprite's transform under "mapScale" in the default store.
    void saveScale();

    int32_t getLocationUpperY(int32_t location) const;
    int32_t getLocationBottomY(int32_t location) const { return getLocationUpperY(location) + 1024; }
    /// Whether a span of design pixels lies in the screen plus half a location above and below.
    bool mustBeOnScreen(int32_t upperY, int32_t lowerY) const;

    void mapXGo(double value, bool immediate = false);
    void mapYGo(double value, bool immediate = false);
    /// Brings a level's road point into view: the location's road as a whole, left of the menu's
    /// button column, where it fits the screen; otherwise as near to that as keeps the point in view.
    void moveMapToLevel(int32_t level, int32_t location, bool immediate = false);
    /// The tile x (from the tile's centre) the camera puts at the middle of its free width.
    double viewCentreX(double pointX) const;
    void startAnim();
    void stopAnim();
    /// The highest container y: the view never goes beyond the player's own location.
    void setMaxY();

    const std::shared_ptr<vexel::DisplayGroup>& islandContainer() const { return islandContainer_; }
    int32_t mapTargetX() const { return mapTargetX_; }
    int32_t mapTargetY() const { return mapTargetY_; }
    const Bounds& mapBounds() const { return mapBounds_; }
    int32_t maxY() const { return maxY_; }
    int32_t mapTilesNum() const { return mapTilesNum_; }
    /// The tile of a location (1-based), or null.
    MapTile* tile(int32_t location) const;
    /// A location batch is loading (vertical easing waits).
    bool isLoading() const { return _isLoading; }

    int32_t lastUserLocation = 1;

    // The return to the map after a level.
    /// Centres on the level played last (or the current one after a login in a level); with a
    /// pending move it then waits for that point's stars before gliding on.
    void showCurrentIsland();
    /// After the glide: the map tutorial once per level, the touches back, the rating prompt and
    /// then the next dialog.
    void callAfterWinGame();
    /// The next dialog (start dialog, next location, end of the game) unless another dialog has
    /// taken the player's attention since the centring.
    void openStartGameDialog();
    /// Opens the notification center 0.5 s later; a pending step starts when it closes.
    void showDialogMessgae(std::function<void()> pending = nullptr);
    /// Something else has the player's attention: the map pushes no dialog of its own.
    bool dialogWasShowed = false;
    /// The map waits for the wall of trees, for the stars or for the end of the glide.
    bool waitsForWall() const { return wallWait_.active(); }
    bool waitsForStars() const { return starsWait_.active(); }
    bool waitsForArrival() const { return arrival_.active(); }
    bool listensToTouches() const { return touch_.active(); }

private:
    void create();
    void setAdditionalZoomMultiplier();
    void setMapBounds();
    void restoreView();
    int32_t clampX(double value) const;
    int32_t clampY(double value) const;
    void easeFrame();
    void movementOver();
    void updateEasing();
    void onTouchMap(const vexel::TouchEvent& event);
    void pinch(const vexel::TouchEvent& event);
    void loadWaitingLocations();
    void onLocationLoaded(int32_t location);
    void addTile(MapTile& tile);
    void onResize();
    void centreOnLastLevel();
    bool touchesBlocked() const;
    void listenToTouches(bool on);
    void setBlockConditions();
    void onStarsComplete();
    void onArrival();
    void mapTutorial();
    void onMapShow();
    /// A call on the animator's clock that runs even after the map was hidden, never after it is gone.
    void later(double ms, std::function<void()> fn);

    double mapZoom = 1;
    double additionalZoomMultiplier = 1;
    int32_t mapTilesNum_ = 0;
    int32_t mapTargetX_ = 0;
    int32_t mapTargetY_ = 0;
    Bounds mapBounds_;
    int32_t maxY_ = 0;
    bool easingX_ = false;
    bool easingY_ = false;
    std::shared_ptr<vexel::DisplayGroup> islandContainer_;
    std::vector<std::shared_ptr<MapTile>> _mapTiles;
    std::vector<bool> _isInitLocation;
    std::vector<int32_t> _stackOfLoadingLocs;
    bool _isLoading = false;
    int32_t _topTargetYforUpdateMap = 0;
    int32_t _bottomTargetYforUpdateMap = 0;
    bool _isInited = false;
    vexel::Subscription easing_;
    vexel::Subscription resize_;
    vexel::Subscription dialogShow_;
    vexel::Subscription dialogClose_;
    vexel::Subscription touch_;
    vexel::Subscription wallWait_;
    vexel::Subscription starsWait_;
    vexel::Subscription arrival_;
    vexel::Subscription attention_;
    vexel::Subscription mapShow_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace nestora
