// The thirteen built location layouts with their animals and the lizard-and-frog group, placed by
// the tiles through the real asset library; a screenshot of three tiles is written to
// build/<preset>/screenshots/.

#include <gtest/gtest.h>

#include <filesystem>

#include "game/AssetLib.h"
#include "game/animals/BaseAnimal.h"
#include "game/gui/fabrics/ElementsCreator.h"
#include "game/gui/map/MapTileGraphics.h"
#include "game/gui/utils/DialogObject.h"
#include "game/utils/AssetLoader.h"
#include "tests/game/map/MapFixture.h"
#include "tests/support/HeadlessWindow.h"
#include "tests/support/StageShot.h"
#include "vexel/assets/AssetManager.h"
#include "vexel/display/ColorQuad.h"

namespace nestora::test {
namespace {

namespace fs = std::filesystem;

// Fills AssetLib from the build directory and keeps one Map for the tiles to be constructed
// against. The helpers lead from a layout's part names to what a tile placed for them: partsOf()
// lists the names, baseOf() and isAnimal() sort them, and placedElement() looks one up on a live
// tile.
class MapLocationAnimalsTest : public MapFixture {
protected:
    void SetUp() override {
        MapFixture::SetUp();
        const fs::path assets = fs::path(NESTORA_BINARY_DIR) / "assets";
        AssetLib::reset();
        Config::assetScaleFactor = 1;
        AssetLib::assets = std::make_shared<vexel::AssetManager>(1.0);
        for (const char* folder : {"textures/SD/map/elements", "anim_mob/map/elements"})
            AssetLib::assets->enqueue(assets / folder);
        for (int n = 1; n <= 13; ++n) {
            const std::string location = "location_" + std::to_string(n);
            AssetLib::assets->enqueue(assets / "textures/SD/map/locations" / location);
            AssetLib::assets->enqueue(assets / "anim_mob/map/locations" / location);
        }
        AssetLib::assets->loadQueue(nullptr);
        // step() is repeated until it returns false, so loading is over before the atlas counts
        // are taken.
        while (AssetLib::assets->step()) {
        }
        AssetLib::updateAtlasCounts();
        // The queue above goes straight to AssetLib, so the loader's own list of loaded locations
        // is filled in by hand. The loader is shared between tests, which is why TearDown()
        // empties the list again.
        AssetLoader::instance().locationsLodedList = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
        // The asset library behind every lookup; road points (their own tests) stand empty.
        auto langGet = ScreenSources::get().langGet;
        // The reset drops the hooks already set. langGet is copied beforehand and put back, and
        // the two hooks below must come after the reset or they would be lost as well.
        ScreenSources::reset();
        ScreenSources::get().langGet = langGet;
        ScreenSources::get().addSingleExecFunc = [this](std::function<void()> fn) {
            frameQueue.push_back(std::move(fn));
        };
        // Comparing rfind(..., 0) with 0 tests for a prefix, so a name such as ROAD_POINT_2 gets
        // the empty group too.
        ScreenSources::get().elementsCreatorGet = [](const std::string& name,
                                                     const std::string&) -> ScreenSources::NodePtr {
            if (name.rfind("ROAD_POINT", 0) == 0) return std::make_shared<vexel::DisplayGroup>();
            return ElementsCreator::get(name);
        };
        map = std::make_shared<Map>();
    }
    // The order matters: the map goes first, shared state is reset while this object still exists,
    // and the base class, which releases the player, comes last.
    void TearDown() override {
        map.reset();
        AssetLoader::instance().locationsLodedList.clear();
        vexel::resetEverything();  // now, while the hooks that capture the fixture are valid
        MapFixture::TearDown();
    }

    /// The part names of frame 1 of the built layout "LEVEL" + n.
    static std::vector<std::string> partsOf(int n) {
        std::vector<std::string> names;
        auto layout = ScreenSources::object("LEVEL" + std::to_string(n));
        // A layout that is missing or has no frame "1" gives an empty list, so a caller must check
        // for that or its loop passes without testing anything.
        if (!layout || !layout->contains("data") || !(*layout)["data"].contains("1")) return names;
        for (const auto& layer : (*layout)["data"]["1"])
            for (const auto& [name, placement] : layer.items()) names.push_back(name);
        return names;
    }
    // FROG__2 gives FROG. Without "__" find() returns npos and substr() keeps the whole name.
    static std::string baseOf(const std::string& name) { return name.substr(0, name.find("__")); }
    static bool isAnimal(int n, const std::string& base) {
        const auto& row = MapTileGraphics::animalsOf(n);
        return std::find(row.begin(), row.end(), base) != row.end() || base.find("ANIM") != std::string::npos;
    }
    /// The element the tile wrapped for the part, or null when the part was not placed.
    static std::shared_ptr<vexel::DisplayNode> placedElement(const MapTileGraphics& graphics,
                                                             const std::string& name) {
        const auto& dialog = *graphics.dialog();
        for (int i = 0; i < dialog.numChildren(); ++i) {
            // A wrapper counts only with exactly one child, so an empty one is reported like a
            // part that was not placed. Among equal names the first in child order wins.
            auto wrapper = std::dynamic_pointer_cast<vexel::DisplayGroup>(dialog.getChildAt(i));
            if (wrapper && wrapper->name() == name && wrapper->numChildren() == 1)
                return wrapper->getChildAt(0);
        }
        return nullptr;
    }
    // Set the player's location and level before calling, because the tests expect the tile's
    // contents to follow them. The caller takes the tile down with clear() and
    // removeFromParent(true).
    std::shared_ptr<MapTileGraphics> tileAt(int n) {
        auto graphics = onStage(std::make_shared<MapTileGraphics>(n, *map));
        graphics->init();
        graphics->updateVisibility();
        return graphics;
    }

    std::shared_ptr<Map> map;
};

TEST_F(MapLocationAnimalsTest, EveryLocationListsItsAnimalsAndTheirTilesBuildThemAsAnimations) {
    for (int n = 1; n <= 13; ++n) {
        SCOPED_TRACE("location " + std::to_string(n));
        const auto parts = partsOf(n);
        ASSERT_FALSE(parts.empty());
        // The content lists every base of the location's row.
        for (const auto& base : MapTileGraphics::animalsOf(n))
            EXPECT_TRUE(
                std::any_of(parts.begin(), parts.end(), [&](const auto& p) { return baseOf(p) == base; }))
                << base << " is not in LEVEL" << n;
        // Level 1 at the tile's own location is a state in which the lizard-and-frog group is
        // shown, which the end of the loop relies on.
        player().setLoc(n);
        player().setLevel(1);
        auto graphics = tileAt(n);
        int animals = 0;
        for (const auto& name : parts) {
            if (!isAnimal(n, baseOf(name))) continue;
            ++animals;
            // The cast gives null both for a part that was not placed and for one that is no
            // AllBirds. ASSERT leaves the test there, since the next checks dereference the
            // pointer.
            auto animal = std::dynamic_pointer_cast<AllBirds>(placedElement(*graphics, name));
            ASSERT_TRUE(animal) << name << " is not an animal on its tile";
            EXPECT_TRUE(animal->init && animal->hasData()) << name;
            EXPECT_GT(animal->totalFrame(), 1) << name << " does not move";
            frame(2);
            EXPECT_GT(animal->numChildren(), 0) << name << " shows no picture";
            EXPECT_GT(animal->getBounds(nullptr).width, 10) << name;
        }
        // At least, not exactly: several parts can share a base, as FROG__1 and FROG__2 would, and
        // isAnimal() also admits bases that contain ANIM.
        EXPECT_GE(animals, static_cast<int>(MapTileGraphics::animalsOf(n).size()));
        // The lizard-and-frog group of the player's own location, with its two animals.
        auto group = std::dynamic_pointer_cast<DialogObject>(placedElement(*graphics, "MAP_VARAN_FROG"));
        ASSERT_TRUE(group);
        frame(2);
        for (const char* inside : {"FROG_1", "VARAN_5"}) {
            auto holder = group->part(inside);
            ASSERT_TRUE(holder) << inside;
            auto animal = std::dynamic_pointer_cast<AllBirds>(holder->object());
            ASSERT_TRUE(animal && animal->init) << inside;
            EXPECT_FALSE(animal->isMustRemove) << inside;
        }
        EXPECT_FALSE(logged("NO MAP TILE GRAPHICS")) << Log::getInstanse().getLog();
        graphics->clear();
        graphics->removeFromParent(true);
    }
}

TEST_F(MapLocationAnimalsTest, TheLizardAndFrogFollowThePlayersProgressOnTheBuiltLocations) {
    // Row {4, 12, 4, false} puts the player at location 4, level 12, and expects no group on tile
    // 4. In {2, 15, 3, true} level 15 does not hide it, because tile 3 lies ahead of the player.
    struct Case {
        int player, level, location;
        bool frog;
    };
    const Case cases[] = {
        {4, 11, 4, true},   {4, 12, 4, false},   // the player's location up to its level 11
        {4, 1, 3, false},   {13, 5, 12, false},  // locations already passed
        {2, 15, 3, true},                        // a location above the player's, as far as drawn
        {13, 11, 13, true}, {13, 12, 13, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.player) + "/" + std::to_string(c.level) + " at " +
                     std::to_string(c.location));
        player().setLoc(c.player);
        player().setLevel(c.level);
        auto graphics = tileAt(c.location);
        EXPECT_EQ(graphics->addedSprites().count("MAP_VARAN_FROG") == 1, c.frog);
        EXPECT_EQ(static_cast<bool>(placedElement(*graphics, "MAP_VARAN_FROG")), c.frog);
        // The animals of the location stay whatever the frog does.
        for (const auto& base : MapTileGraphics::animalsOf(c.location))
            EXPECT_TRUE(std::dynamic_pointer_cast<AllBirds>(placedElement(*graphics, base))) << base;
        graphics->clear();
        graphics->removeFromParent(true);
    }
}

TEST_F(MapLocationAnimalsTest, ScreenshotOfThreeLocationsWithTheirAnimals) {
    std::string why;
    auto window = openHeadlessWindow(768, 1024, why);
    if (!window) GTEST_SKIP() << "no renderer on this machine: " << why;
    const fs::path out = fs::path(NESTORA_BINARY_DIR) / "screenshots";
    fs::create_directories(out);
    // Tiles 6, 11 and 12 lie behind location 13, so by the progress rule none of them shows the
    // lizard-and-frog group.
    player().setLoc(13);
    player().setLevel(1);
    for (int n : {6, 11, 12}) {
        SCOPED_TRACE(n);
        // Added before the tile, so it is drawn beneath it.
        auto grass = onStage(std::make_shared<vexel::ColorQuad>(768, 1024, 0xB7DB7A));
        auto graphics = tileAt(n);
        // The middle 768 x 1024 of the tile, point for point.
        graphics->setPosition(384 - Config::MAP_TILE_W / 2.0, 0);
        frame(30);
        auto pixels = shootStage(*window, *stage, out / ("map_location_" + std::to_string(n) + ".png"));
        ASSERT_FALSE(pixels.empty());
        // Every animal in the picture covers the grass where it stands.
        for (const auto& base : MapTileGraphics::animalsOf(n)) {
            auto animal = placedElement(*graphics, base);
            ASSERT_TRUE(animal) << base;
            // Animals anchored outside the window are passed over; x = 768 is already outside, as
            // columns run from 0 to 767.
            const auto at = animal->parent()->localToGlobal({0, 0});
            if (at.x < 0 || at.x >= 768 || at.y < 0 || at.y >= 1024) continue;
            const auto bounds = animal->getBounds(stage.get());
            int covered = 0;
            // Samples a 5 by 5 grid from 0.3 to 0.7 of each side: bounds 100 wide at x = 200 are
            // read at about columns 230, 240, 250, 260 and 270.
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx) {
                    const int x = static_cast<int>(bounds.x + bounds.width * (0.5 + dx * 0.1));
                    const int y = static_cast<int>(bounds.y + bounds.height * (0.5 + dy * 0.1));
                    // Points beyond the picture's edge are skipped and cannot count as covered.
                    // Six of the 25 points are enough below, which leaves room for gaps in an
                    // animal's outline.
                    if (x >= 0 && x < 768 && y >= 0 && y < 1024)
                        covered += !nearColour(rgbAt(pixels, x, y), 0xB7DB7A, 6);
                }
            EXPECT_GT(covered, 5) << base;
        }
        graphics->clear();
        graphics->removeFromParent(true);
        grass->removeFromParent(true);
    }
}

}  // namespace
}  // namespace nestora::test
