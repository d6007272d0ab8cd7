/*
 * Checks what a location's tile puts on the map for a given progress of the player, and how the
 * wall of trees between locations opens. The fixture registers small layouts and a creator for the
 * parts, and mapAt() scrolls a new map to one location. A test sets the player first, then
 * initialises the tile, because the tile picks its parts from that progress during init(). The
 * wall tests go on from there by sending the preloader event and stepping frames. Tiles are
 * cleared at the end of a test or case.
 */
#include <gtest/gtest.h>

#include "game/events/EngineEvents.h"
#include "game/gui/map/GrassTile.h"
#include "game/gui/map/MapTile.h"
#include "game/gui/map/MapTileGraphics.h"
#include "game/gui/map/MapWallOfTrees.h"
#include "game/gui/map/RoadBlock.h"
#include "tests/game/map/MapFixture.h"

namespace nestora::test {
namespace {

class MapTilesTest : public MapFixture {
protected:
    void SetUp() override {
        MapFixture::SetUp();
        pictures["BUSH"] = "any";
        pictures["TREE"] = "gui";
        pictures["PLATE"] = "gui";
        pictures["BIRD_LIGHTING"] = "gui";
        // The 13 locations share one layout, so differences between tiles come from the player's
        // progress and not from the data. NOTHING_HERE has neither a picture nor a creator and
        // serves as the unknown part.
        for (int location = 1; location <= 13; ++location)
            addLayout("LEVEL" + std::to_string(location),
                      layoutOf(1, {{at("ROAD_POINT__1", 100, 300), at("BUSH__1", -300, 0),
                                    at("MAP_VARAN_FROG", 0, 0), at("MAP_VARAN_FROG__2", 50, 0),
                                    at("NOTHING_HERE", 0, 0)}}));
        addLayout("WALL_OF_TREES",
                  layoutOf(4, same(4, {at("ROAD_BLOCK", 710, -20), at("TREE__1", 100, -80)})));
        addLayout("ROAD_BLOCK",
                  layoutOf(2, same(2, {at("BIRD_LIGHTING__1"), at("BIRD_BLOCK_SIGN"), at("PLATE")})));
        pictures["BIRD_BLOCK_SIGN"] = "gui";
        ScreenSources::get().elementsCreatorGet = [](const std::string& name,
                                                     const std::string&) -> ScreenSources::NodePtr {
            if (name == "ROAD_BLOCK") return std::make_shared<RoadBlock>();
            // Matches by prefix, so numbered names such as MAP_VARAN_FROG__2 and ROAD_POINT__1 get
            // a node too. Other names return null here; BUSH, for one, has a picture instead.
            if (name.rfind("MAP_VARAN_FROG", 0) == 0 || name.rfind("ROAD_POINT", 0) == 0)
                return std::make_shared<vexel::DisplayGroup>();
            return nullptr;
        };
        wallDone_ = VexelGlobalEventDispatcher::instance().addEventListener(
            EngineEvents::WALL_OF_TREES_ANIM_COMPLETED, [this](const GameEvent&) { ++wallsOpened; });
    }
    void TearDown() override {
        wallDone_.reset();
        MapFixture::TearDown();
    }
    /// A map looking at `location`, its tiles on the stage (none initialised), no asset loaded.
    std::shared_ptr<Map> mapAt(int location) {
        auto map = onStage(std::make_shared<Map>());
        map->addChild(map->islandContainer());
        // Locations are stacked upwards at 1024 units each, with 13 at the top: location 13 gives
        // y = 0, and location 1 gives -12 * 1024 times the zoom.
        map->islandContainer()->setY(-(13 - location) * 1024 * map->zoom());
        for (int l = 1; l <= 13; ++l) map->islandContainer()->addChild(map->tile(l)->shared_from_this());
        return map;
    }
    static bool placed(MapTile& tile, const std::string& name) {
        return tile.graphics().addedSprites().count(name) != 0;
    }

    int wallsOpened = 0;
    vexel::Subscription wallDone_;
};

TEST_F(MapTilesTest, LocationsBeyondThePlayersOwnStayEmpty) {
    struct Case {
        int player, location;
        bool graphics, grass;
    };
    // A player at location 1 gets graphics on 2 and 3 but grass only on 2, and nothing on 4. A
    // player at 5 already gets nothing on 6, so the look ahead is not the same for both.
    const Case cases[] = {{1, 2, true, true}, {1, 3, true, false}, {1, 4, false, false},
                          {5, 5, true, true}, {5, 1, true, true},  {5, 6, false, false}};
    for (const Case& c : cases) {
        player().setLoc(c.player);
        auto map = mapAt(c.location);
        MapTile& tile = *map->tile(c.location);
        tile.init();
        EXPECT_EQ(tile.graphics().graphicsInitiated(), c.graphics) << c.player << " at " << c.location;
        EXPECT_EQ(placed(tile, "BUSH__1"), c.graphics) << c.player << " at " << c.location;
        // Either of the first two rows counts as grass, so the test does not depend on which one
        // the scroll position brings in.
        EXPECT_EQ(tile.grass().hasRow(0) || tile.grass().hasRow(1), c.grass)
            << c.player << " at " << c.location;
        tile.clear();
        map->removeFromParent(true);
    }
}

TEST_F(MapTilesTest, TheFrogStaysOnLocationsNotPassedUpToLevelEleven) {
    struct Case {
        int playerLocation, playerLevel, location;
        bool frog;
    };
    // Level 11 is the last with the frog and 12 the first without it. Once the player is at
    // location 2, location 1 is passed whatever the level, while location 2 still shows its frog
    // at player level 1.
    const Case cases[] = {{1, 11, 1, true}, {1, 12, 1, false}, {2, 1, 1, false}, {1, 1, 2, true}};
    for (const Case& c : cases) {
        player().setLoc(c.playerLocation);
        player().setLevel(c.playerLevel);
        auto map = mapAt(c.location);
        MapTile& tile = *map->tile(c.location);
        tile.init();
        EXPECT_EQ(placed(tile, "MAP_VARAN_FROG"), c.frog) << c.playerLocation << "/" << c.playerLevel;
        EXPECT_TRUE(placed(tile, "MAP_VARAN_FROG__2")) << "numbered copies are not the frog";
        tile.clear();
        map->removeFromParent(true);
    }
}

TEST_F(MapTilesTest, AnUnknownPartIsLoggedAndTheOthersArePlaced) {
    auto map = mapAt(1);
    MapTile& tile = *map->tile(1);
    tile.init();
    EXPECT_TRUE(logged("NO MAP TILE GRAPHICS NOTHING_HERE"));
    EXPECT_TRUE(placed(tile, "ROAD_POINT__1"));
    EXPECT_TRUE(placed(tile, "BUSH__1"));
    // The part read first ends on top.
    auto& parts = *tile.graphics().dialog();
    // The last child is drawn on top, and ROAD_POINT__1 comes first in the layout, so parts are
    // stacked in reverse of their reading order.
    EXPECT_EQ(parts.getChildAt(parts.numChildren() - 1)->name(), "ROAD_POINT__1");
    tile.clear();
    EXPECT_EQ(tile.graphics().dialog()->numChildren(), 0);
}

TEST_F(MapTilesTest, TheWallOfTheLocationLeftOpensAndTheNewOneStaysClosed) {
    player().setLoc(2);
    player().setLastLocaton(1);
    player().isNewLoc = true;
    auto map = mapAt(1);
    MapTile& left = *map->tile(1);
    MapTile& reached = *map->tile(2);
    left.init();
    reached.init();
    // Both walls stand after two frames; the one of location 1 goes only once the preloader event
    // below has been sent.
    frame(2);
    ASSERT_TRUE(left.wallOfTrees());
    ASSERT_TRUE(reached.wallOfTrees());
    EXPECT_EQ(left.getChildIndex(left.wallOfTrees()), 0) << "the wall lies under the grass";
    VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::PRELOADER_REMOVED);
    frame(10);
    EXPECT_FALSE(left.wallOfTrees()) << "opened and destroyed";
    EXPECT_EQ(wallsOpened, 1);
    EXPECT_TRUE(reached.wallOfTrees());
    left.clear();
    reached.clear();
}

TEST_F(MapTilesTest, AtTheLastLocationTheWallStaysClosedTheMapIsFreedAndTheBirdsStayAway) {
    player().setLoc(13);
    player().setLevel(15);
    player().setLastLocaton(13);
    // isNewLoc would normally open a wall. At location 13 nothing follows, so the wall has to
    // stay.
    player().isNewLoc = true;
    // Blocked beforehand to show that the tile itself lifts the block here, although no
    // wall-completed event is sent.
    Map::IS_BLOCKED = true;
    auto map = mapAt(13);
    MapTile& last = *map->tile(13);
    last.init();
    frame(3);
    VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::PRELOADER_REMOVED);
    frame(10);
    EXPECT_FALSE(Map::IS_BLOCKED);
    ASSERT_TRUE(last.wallOfTrees());
    EXPECT_EQ(wallsOpened, 0);
    auto* plate = last.wallOfTrees()->roadBlock();
    ASSERT_TRUE(plate);
    // The bird parts are in the same ROAD_BLOCK layout as the plate, so their absence is the
    // block's choice and not a gap in the data.
    EXPECT_TRUE(plate->part("PLATE"));
    EXPECT_FALSE(plate->part("BIRD_LIGHTING__1"));
    EXPECT_FALSE(plate->part("BIRD_BLOCK_SIGN"));
    last.clear();
}

}  // namespace
}  // namespace nestora::test
