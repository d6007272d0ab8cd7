/*
 * Drives the map's camera with direct moves, simulated touches and frames, and checks where the
 * island container and the map itself end up. The container's position scrolls the view inside
 * bounds that follow from the zoom, while a pinch changes the map's own scale, position and pivot,
 * and these are what the saved view keeps. Tests about roads and photo sides add a layout first
 * and then call MapRoadPointsCoords::init(), so that the points are known before the camera or the
 * photo check asks for them. Expected values are worked out from a stage of 768 by 1024.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/events/EngineEvents.h"
#include "game/gui/map/Map.h"
#include "game/gui/map/MapRoadPointsCoords.h"
#include "game/gui/map/elements/RoadPoint.h"
#include "tests/game/map/MapFixture.h"

namespace nestora::test {
namespace {

class MapCameraTest : public MapFixture {
protected:
    // Counts the events into `overCount`, which goes on adding up across maps, so a test with
    // several maps sets it back to 0 itself.
    void countMovementsOver(Map& map) {
        map.addEventListener(
            EngineEvents::MAP_MOVEMENT_OVER, [this](vexel::Event&) { ++overCount; }, this);
    }
    /// Screen y of a location's upper edge.
    static double upperEdgeOnScreen(const Map& map, int32_t location) {
        // Location edges are in map units, so they are scaled by the zoom before the container's
        // offset, already in screen pixels, is added.
        return map.islandContainer()->y() + map.getLocationUpperY(location) * map.zoom();
    }
    int overCount = 0;
};

/// The player's location with road points at these x (level 1 first), all at one height.
struct RoadCase {
    const char* name;
    std::vector<double> xs;
    int32_t level;  // where the camera goes
    bool wholeRoadInView;
};

class MapViewTest : public MapCameraTest, public ::testing::WithParamInterface<RoadCase> {};

TEST_P(MapViewTest, TheRoadShowsWholeLeftOfTheButtonsWhereItFitsAndThePointAlways) {
    const RoadCase c = GetParam();
    std::vector<nlohmann::json> points;
    // Point names count from 1 and the list from 0, so xs[0] becomes ROAD_POINT__1.
    for (size_t i = 0; i < c.xs.size(); ++i)
        points.push_back(at("ROAD_POINT__" + std::to_string(i + 1), c.xs[i], 100));
    addLayout("LEVEL1", layoutOf(1, {points}));
    MapRoadPointsCoords::init();
    auto map = cameraOnStage();
    map->moveMapToLevel(c.level, 1, true);
    // A point's x counts from the middle of a location 1420 units wide, so 710 moves it to the
    // left edge: x = -272 lies 438 units in.
    const auto onScreen = [&](double x) { return map->islandContainer()->x() + (710 + x) * map->zoom(); };
    // The usable strip leaves room for a point on both sides and for the column of menu buttons on
    // the right.
    const double left = Map::POINT_ROOM, right = 768 - Map::MENU_COLUMN_WIDTH - Map::POINT_ROOM;
    const double point = onScreen(c.xs[static_cast<size_t>(c.level - 1)]);
    // The camera stands on whole pixels: a pixel or two of rounding.
    EXPECT_GE(point, left - 2);
    EXPECT_LE(point, right + 2);
    bool all = true;
    // The whole road is in view only if not a single point falls outside the strip.
    for (double x : c.xs) all = all && onScreen(x) >= left - 2 && onScreen(x) <= right + 2;
    EXPECT_EQ(all, c.wholeRoadInView);
}

// At the zoom of about 0.884 the first road, from -272 to 304, takes some 509 pixels and fits. The
// wide one spans 900 units, about 796 pixels, which is more than the whole screen, so the camera
// has to choose the end where the player stands.
INSTANTIATE_TEST_SUITE_P(
    Roads, MapViewTest,
    ::testing::Values(
        RoadCase{"firstLocationAtItsSecondPoint", {304, 183, 46, -92, -228, -272, -138}, 2, true},
        RoadCase{"firstLocationAtItsSixthPoint", {304, 183, 46, -92, -228, -272, -138}, 6, true},
        RoadCase{"tooWideAtItsRightEnd", {-450, 0, 450}, 3, false},
        RoadCase{"tooWideAtItsLeftEnd", {-450, 0, 450}, 1, false}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(MapCameraTest, ThePlayersPhotoTakesTheSideWhereNoNeighboursStarsStand) {
    // Level 1 stands right of level 2 and a little lower: its stars are where level 2's photo
    // would stand on the usual right side.
    addLayout("LEVEL1", layoutOf(1, {{at("ROAD_POINT__1", 304, 420), at("ROAD_POINT__2", 183, 341),
                                      at("ROAD_POINT__3", 46, 299)}}));
    MapRoadPointsCoords::init();
    // Level 1 stands 304 - 183 = 121 units to the right of level 2 and 420 - 341 = 79 lower.
    EXPECT_TRUE(
        RoadPoint::photoCoversNeighbourStars(2, {RoadPoint::OFFSET_AVTAR_X, RoadPoint::OFFSET_AVTAR_Y}));
    // The mirrored offset puts the photo on the left, away from level 1.
    EXPECT_FALSE(
        RoadPoint::photoCoversNeighbourStars(2, {-RoadPoint::OFFSET_AVTAR_X, RoadPoint::OFFSET_AVTAR_Y}));
    EXPECT_FALSE(
        RoadPoint::photoCoversNeighbourStars(1, {RoadPoint::OFFSET_AVTAR_X, RoadPoint::OFFSET_AVTAR_Y}))
        << "nothing stands right of level 1";
    // But level 1 ends the road on the right: its photo stands inside, towards level 2.
    EXPECT_FALSE(RoadPoint::photoStandsWell(1, {RoadPoint::OFFSET_AVTAR_X, RoadPoint::OFFSET_AVTAR_Y}));
    // The right side of level 1 covers no stars and is refused all the same, so photoStandsWell()
    // asks for more than photoCoversNeighbourStars() does.
    EXPECT_TRUE(RoadPoint::photoStandsWell(1, {-RoadPoint::OFFSET_AVTAR_X, RoadPoint::OFFSET_AVTAR_Y}));
    EXPECT_TRUE(RoadPoint::photoStandsWell(2, {-RoadPoint::OFFSET_AVTAR_X, RoadPoint::OFFSET_AVTAR_Y}));
}

TEST_F(MapCameraTest, BoundsAndTheHighestViewAtTheFirstLocation) {
    auto map = cameraOnStage();
    // The check below gives a zoom of 1126.4 / 1274, about 0.884; the other bounds follow from it.
    const double zoom = map->zoom();
    // One location and its upper zone span 1.1 screen heights.
    EXPECT_NEAR((1024 + 250) * zoom, 1.1 * 1024, 1e-6);
    EXPECT_EQ(map->mapBounds().right, 0);
    // 1420 * 0.884 is about 1255 pixels, 487 more than the screen is wide, so x may run from -487
    // to 0.
    EXPECT_EQ(map->mapBounds().left, -static_cast<int32_t>(std::trunc(1420 * zoom - 768)));
    EXPECT_EQ(map->mapBounds().top, -static_cast<int32_t>(std::trunc(1024 * 13 * zoom - 1024)));
    // With this zoom the top bound is -10745 and maxY is -10643. The first location can thus
    // scroll by 102 pixels, the tenth of a screen by which it exceeds the view.
    EXPECT_EQ(map->maxY(), static_cast<int32_t>(std::trunc(-12 * 1024 * zoom + 250 * zoom)));
}

TEST_F(MapCameraTest, AnUpwardDragStopsTheUpperZoneAboveTheFirstLocation) {
    auto map = cameraOnStage();
    // Starts between the two limits, 57 pixels short of the highest view, so the drag of 2700
    // pixels runs far past it.
    map->mapYGo(-10700, true);
    auto& touches = stage->touchProcessor();
    touches.touchBegan(1, 400, 300);
    // The player pulls the map far down, to look at the locations above.
    for (int y = 400; y <= 3000; y += 100) touches.touchMoved(1, 400, y);
    touches.touchEnded(1, 400, 3000);
    // Gives any movement that goes on after the finger lifts time to settle.
    frame(120);
    // The upper zone of 250 units stays in view above the location, about 221 pixels. The
    // tolerance of 1 covers the truncation to whole pixels.
    EXPECT_NEAR(upperEdgeOnScreen(*map, 1), 250 * map->zoom(), 1.0);
}

TEST_F(MapCameraTest, MovementOverFollowsTheBoundsAndTheEasing) {
    {
        auto map = cameraOnStage();
        countMovementsOver(*map);
        map->mapYGo(-10650, true);
        map->mapXGo(-200, true);
        // Both axes report their own end, so two immediate moves make two events.
        EXPECT_EQ(overCount, 2) << "immediate moves inside the bounds";
        map->removeFromParent(true);
    }
    {
        overCount = 0;
        auto map = cameraOnStage();
        countMovementsOver(*map);
        // The target 0 lies above maxY and is held at about -10643. The end of the movement is
        // then noticed on the next frame and not inside the call.
        map->mapYGo(0, true);
        EXPECT_EQ(overCount, 0) << "a target beyond the bounds never equals the clamped position";
        frame();
        EXPECT_EQ(overCount, 1);
        EXPECT_EQ(map->islandContainer()->y(),
                  map->mapBounds().top > map->maxY() ? map->mapBounds().top : map->maxY());
        map->removeFromParent(true);
    }
    {
        overCount = 0;
        auto map = cameraOnStage();
        countMovementsOver(*map);
        map->mapYGo(-10650);
        map->mapXGo(-200);
        // Long enough for both axes to arrive; the event must wait for the slower one.
        frame(100);
        EXPECT_EQ(overCount, 1) << "an eased move on both axes ends once";
        EXPECT_EQ(map->islandContainer()->x(), -200);
        EXPECT_EQ(map->islandContainer()->y(), -10650);
    }
}

TEST_F(MapCameraTest, APinchScalesInsideItsLimitsAndAlwaysTakesTheMidpoint) {
    struct Case {
        double firstTo;  // the first finger's new x; the second stays at 500
        double scale;
    };
    // From 200 apart: 250 apart scales by 1.25; 400 apart would reach the limit 2.
    for (const Case& c : {Case{250, 1.25}, Case{100, 1.0}, Case{480, 1.0}}) {
        auto map = cameraOnStage();
        auto& touches = stage->touchProcessor();
        touches.touchBegan(1, 300, 500);
        touches.touchBegan(2, 500, 500);
        touches.touchMoved(1, c.firstTo, 500);
        // The midpoint is a whole number: (250 + 500) >> 1 = 375. Position and pivot take it even
        // when the scale is refused.
        const int32_t mid = (static_cast<int32_t>(c.firstTo) + 500) >> 1;
        EXPECT_NEAR(map->mapScale(), c.scale, 1e-9) << c.firstTo;
        EXPECT_EQ(map->x(), mid);
        EXPECT_EQ(map->pivotX(), mid);
        EXPECT_EQ(map->y(), 500);
        touches.touchEnded(1, c.firstTo, 500);
        touches.touchEnded(2, 500, 500);
        // The next case needs a new map at scale 1, or its ratio would build on this one.
        map->removeFromParent(true);
    }
}

TEST_F(MapCameraTest, ThreeFingersAndABlockedMapDoNothing) {
    auto map = cameraOnStage();
    map->mapYGo(-10650, true);
    auto& touches = stage->touchProcessor();
    touches.touchBegan(1, 300, 500);
    touches.touchBegan(2, 500, 500);
    touches.touchBegan(3, 400, 700);
    // Two of the three fingers would make a pinch, but the third must keep both the scale and the
    // position as they were.
    touches.touchMoved(1, 200, 400);
    EXPECT_EQ(map->mapScale(), 1);
    EXPECT_EQ(map->x(), 0);
    // All fingers are lifted, so the next touch is a plain one-finger drag and the block alone can
    // stop it.
    for (int id : {1, 2, 3}) touches.touchEnded(id, 300, 500);
    Map::IS_BLOCKED = true;
    touches.touchBegan(1, 400, 500);
    touches.touchMoved(1, 400, 520);
    frame(30);
    EXPECT_EQ(map->islandContainer()->y(), -10650);
    touches.touchEnded(1, 400, 520);
}

TEST_F(MapCameraTest, TheSavedViewIsReadAsSixFiniteNumbers) {
    struct Case {
        nlohmann::json stored;
        double scale;
        bool defaultLine;
    };
    // A missing entry, a value that is not a number and a missing key give the default view and
    // the log line. A scale out of range is still a readable view: 0 is raised to 1 / 1.1 and 9 is
    // lowered to 2, without the line.
    const Case cases[] = {
        {nullptr, 1, true},
        {{{"x", 10}, {"y", "a"}, {"scaleX", 1.5}, {"scaleY", 1.5}, {"pivotX", 0}, {"pivotY", 0}}, 1, true},
        {{{"x", 10}, {"y", 4}, {"scaleX", 1.5}, {"scaleY", 1.5}, {"pivotX", 0}}, 1, true},
        {{{"x", 10}, {"y", 4}, {"scaleX", 0}, {"scaleY", 0}, {"pivotX", 0}, {"pivotY", 0}}, 1 / 1.1, false},
        {{{"x", 10}, {"y", 4}, {"scaleX", 9}, {"scaleY", 9}, {"pivotX", 0}, {"pivotY", 0}}, 2, false},
        {{{"x", 10}, {"y", 4}, {"scaleX", 1.5}, {"scaleY", 1.5}, {"pivotX", 3}, {"pivotY", 5}}, 1.5, false},
    };
    for (const Case& c : cases) {
        // Cleared for each case, or the line logged by an earlier one would be found again.
        Log::getInstanse().clear();
        if (c.stored.is_null())
            SharedManager::setSettingOfflineData(SharedManager::MAP_SCALE, nullptr);
        else
            SharedManager::setSettingOfflineData(SharedManager::MAP_SCALE, c.stored);
        Map map;
        EXPECT_NEAR(map.mapScale(), c.scale, 1e-9) << c.stored.dump();
        EXPECT_EQ(logged("Params for map scaling are empty! Default settings are used!"), c.defaultLine)
            << c.stored.dump();
        EXPECT_TRUE(std::isfinite(static_cast<double>(map.mapBounds().left)));
    }
}

TEST_F(MapCameraTest, SaveScaleWritesTheSixKeysTheNextMapRestores) {
    {
        Map map;
        map.setPosition(12, 34);
        map.setScale(1.5);
        map.setPivotX(7);
        map.setPivotY(9);
        // The first map is destroyed at the end of this block, so the second can have these values
        // only from the saved setting.
        map.saveScale();
    }
    Map again;
    EXPECT_EQ(again.x(), 12);
    EXPECT_EQ(again.y(), 34);
    EXPECT_EQ(again.mapScale(), 1.5);
    EXPECT_EQ(again.pivotX(), 7);
    EXPECT_EQ(again.pivotY(), 9);
}

TEST_F(MapCameraTest, TheWindowIsTheScreenAndHalfALocationAboveAndBelow) {
    auto map = cameraOnStage();
    map->islandContainer()->setY(0);
    // Container at 0: the window runs from -512 to 1536 screen pixels.
    EXPECT_TRUE(map->mustBeOnScreen(map->getLocationUpperY(13), map->getLocationBottomY(13)));
    // Location 13 begins at 0 and each lower number 1024 units further down. Location 12 thus
    // begins near 905 pixels, inside the window, and location 11 near 1811, past its end at 1536.
    EXPECT_TRUE(map->mustBeOnScreen(map->getLocationUpperY(12), map->getLocationBottomY(12)));
    EXPECT_FALSE(map->mustBeOnScreen(map->getLocationUpperY(11), map->getLocationBottomY(11)));
    // A span that covers the whole window counts as on screen.
    EXPECT_TRUE(map->mustBeOnScreen(-10000, 10000));
}

}  // namespace
}  // namespace nestora::test
