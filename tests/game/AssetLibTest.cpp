/*
 * Checks how AssetLib turns names into pictures, clips, drawn textures, level records and sounds.
 * A typical test puts small atlases into the shared asset store, refreshes the atlas counts, asks
 * AssetLib by name and compares the returned texture pointers with the stored regions. The store,
 * the counts, the Config fields and the loader's location list are reached through static access,
 * so tests depend on starting from their defaults and on setting them before the lookup. Removing
 * an atlas after a first lookup is how the caching tests tell a cached answer from a fresh search.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "game/AssetLib.h"
#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/mobile/Config.h"
#include "game/utils/AssetLoader.h"
#include "tests/game/AssetTestTree.h"
#include "vexel/textures/TextureAtlas.h"

namespace nestora {
namespace {

using test::AssetTestTree;
using TexturePtr = std::shared_ptr<vexel::Texture>;

// Atlases built straight into the store: one region per name, each at its own place.
class AssetLibTest : public ::testing::Test {
protected:
    AssetTestTree tree;

    // Regions are one pixel wide and laid side by side on a 64-pixel page, which leaves room for
    // 64 names. The counts are refreshed last because they bound the numbered search: an atlas
    // added without that step can stay out of reach.
    static std::shared_ptr<vexel::TextureAtlas> atlas(const std::string& name,
                                                      const std::vector<std::string>& regions) {
        auto page = vexel::Texture::fromPixels(vexel::PixelBuffer(64, 64), name);
        auto a = std::make_shared<vexel::TextureAtlas>(page);
        double x = 0;
        for (const auto& r : regions) {
            a->addRegion(r, {x, 0, 1, 1});
            x += 1;
        }
        AssetLib::getAssetManager().addTextureAtlas(name, a);
        AssetLib::updateAtlasCounts();
        return a;
    }
    // The atlas must still be in the store, since the result is used at once; tests that remove an
    // atlas take what they need from it first.
    static TexturePtr region(const std::string& atlasName, const std::string& name) {
        return AssetLib::getAssetManager().getTextureAtlas(atlasName)->getTexture(name);
    }
    // A null clip gives an empty list, so a comparison fails with a readable message instead of
    // crashing.
    static std::vector<TexturePtr> frames(const AssetLib::Clip& clip) {
        std::vector<TexturePtr> out;
        for (int i = 0; clip && i < clip->numFrames(); ++i) out.push_back(clip->frameTexture(i));
        return out;
    }
    // Error pictures are separate objects over one shared texture, so the textures are compared,
    // not the pictures. A null picture does not count as an error picture.
    static bool isError(const AssetLib::Picture& p) {
        return p && p->texture() == AssetLib::getErrorImage()->texture();
    }
};

TEST_F(AssetLibTest, FamiliesAreSearchedByNumberSkippingMissingAtlases) {
    atlas("GUI_1_SD", {"A"});
    atlas("GUI_3_SD", {"A", "B"});  // GUI_2 is not loaded
    atlas("GUI_4_HD", {"C"});       // another scale
    // The count is the highest number loaded in the current scale, not the number of atlases. Two
    // SD atlases, 1 and 3, give 3, which lets the search pass the gap at 2.
    EXPECT_EQ(Config::atlasCount("GUI_"), 3);
    EXPECT_EQ(AssetLib::getGuiTexture("A")->texture(), region("GUI_1_SD", "A")) << "the lowest number wins";
    EXPECT_EQ(AssetLib::getGuiTexture("B")->texture(), region("GUI_3_SD", "B"));
    EXPECT_TRUE(isError(AssetLib::getGuiTexture("C"))) << "only the scale in use is searched";
    // Counts belong to a scale and must be recomputed after it changes. GUI_4_HD alone then gives
    // 4.
    Config::assetScaleFactor = 2;
    AssetLib::updateAtlasCounts();
    EXPECT_EQ(Config::atlasCount("GUI_"), 4);
    EXPECT_EQ(AssetLib::getInGameTexture("C")->texture(), AssetLib::getErrorImage()->texture());
    // The same name missed before the scale changed, so a miss is not remembered as the answer.
    EXPECT_NE(AssetLib::getGuiTexture("C")->texture(), AssetLib::getErrorImage()->texture());
}

// Each caller gets its own picture to place as it likes, while the drawn square exists once as a
// texture.
TEST_F(AssetLibTest, MissingPicturesGiveANewRedSquareOverOneTexture) {
    auto a = AssetLib::getGuiTexture("NOWHERE");
    auto b = AssetLib::getInGameTexture("NOWHERE");
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->texture(), b->texture());
    const auto& px = a->texture()->source()->pixels();
    EXPECT_EQ(px.width, 70);
    EXPECT_EQ(px.height, 70);
    // Two opposite corners, 69 being the last index of a 70-pixel side, and one inner point must
    // be opaque red in RGBA order.
    for (auto [x, y] : {std::pair{0, 0}, {69, 69}, {35, 10}}) {
        const uint8_t* p = px.at(x, y);
        EXPECT_EQ((std::vector<int>{p[0], p[1], p[2], p[3]}), (std::vector<int>{255, 0, 0, 255}));
    }
}

TEST_F(AssetLibTest, ClipFramesAreTheAtlasTexturesBeginningWithTheNameInOrder) {
    // The regions are added out of order to show that the clip sorts them. Zero padding puts 0010
    // after 0002, and OTHER0001 lacks the prefix, so three frames remain. The "__4" tail of the
    // request is cut before the search.
    atlas("GUI_1_SD", {"GUI_BUSTER0002", "GUI_BUSTER0001", "GUI_BUSTER0010", "OTHER0001"});
    auto clip = AssetLib::getDialogElement("GUI_BUSTER__4");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(frames(clip), (std::vector<TexturePtr>{region("GUI_1_SD", "GUI_BUSTER0001"),
                                                     region("GUI_1_SD", "GUI_BUSTER0002"),
                                                     region("GUI_1_SD", "GUI_BUSTER0010")}));
    EXPECT_DOUBLE_EQ(clip->fps(), AssetLib::DEFAULT_CLIP_FPS);
    // A missing clip is null, unlike a missing interface picture, so callers have to check for it.
    EXPECT_EQ(AssetLib::getDialogElement("MISSING"), nullptr);
}

TEST_F(AssetLibTest, GameElementsSearchUpperCaseButCacheTheCutNameAsGiven) {
    atlas("INGAME_1_SD", {"BUBBLE_FX20001", "BUBBLE_FX20002"});
    // The tail is cut to give bubble_fx2, the search uses BUBBLE_FX2 and finds two frames, and the
    // clip is kept under the lower-case name.
    auto lower = AssetLib::getGameElement("bubble_fx2__3");
    ASSERT_NE(lower, nullptr);
    EXPECT_EQ(lower->numFrames(), 2);
    EXPECT_DOUBLE_EQ(lower->fps(), 30);
    // With the atlas gone a new search finds nothing, so any clip returned from here on comes from
    // the cache.
    AssetLib::getAssetManager().removeTextureAtlas("INGAME_1_SD");
    EXPECT_NE(AssetLib::getGameElement("bubble_fx2"), nullptr) << "cached under bubble_fx2";
    EXPECT_EQ(AssetLib::getGameElement("BUBBLE_FX2"), nullptr) << "BUBBLE_FX2 is a key of its own";
    AssetLib::clearIngamePool();
    EXPECT_EQ(AssetLib::getGameElement("bubble_fx2"), nullptr);
}

// The interface cache survives both the removal of its atlas and clearIngamePool, which does empty
// the cache of game elements.
TEST_F(AssetLibTest, PicturesAreCachedForTheInterfaceForever) {
    atlas("GUI_1_SD", {"BTN"});
    auto first = AssetLib::getGuiTexture("BTN")->texture();
    AssetLib::getAssetManager().removeTextureAtlas("GUI_1_SD");
    AssetLib::clearIngamePool();
    EXPECT_EQ(AssetLib::getGuiTexture("BTN")->texture(), first);
}

// Crossings are numbered from 0 and animals from 1, so the same atlas number is found in one
// family and passed over in the other. A missing crossing is null, not the red square.
TEST_F(AssetLibTest, MapCrossingsStartAtAtlasZero) {
    atlas("MAPCROSS_0_SD", {"CROSS_A0001", "CROSS_A0002"});
    ASSERT_NE(AssetLib::getMapCross("CROSS_A0001"), nullptr);
    EXPECT_EQ(AssetLib::getMapCross("CROSS_A0001")->texture(), region("MAPCROSS_0_SD", "CROSS_A0001"));
    EXPECT_EQ(AssetLib::getMapCross("NONE"), nullptr);
    EXPECT_EQ(AssetLib::getMapCrossMC("CROSS_A")->numFrames(), 2);
    atlas("ANIMALS_0_SD", {"FOX0001"});
    EXPECT_EQ(AssetLib::getAnimalsElement("FOX"), nullptr) << "animals start at 1";
}

// A background needs both its atlas in the store and its location in the loader's list. The first
// lookup fails on the list alone, and that miss does not block the later one.
TEST_F(AssetLibTest, LevelBackgroundsComeFromTheLoadedLocationsAndBackTheAnimals) {
    atlas("LEVEL_2_SD", {"MAP_BG_20001", "MAP_BG_20002"});
    EXPECT_EQ(AssetLib::getBgBackground("MAP_BG_2"), nullptr) << "location 2 is not in the loaded list";
    AssetLoader::instance().locationsLodedList = {2};
    EXPECT_EQ(AssetLib::getBgBackground("MAP_BG_2__1")->numFrames(), 2);
    // No animal atlas is loaded, so the lookup falls back to the level's background and gives one
    // frame, although the background clip has two.
    auto animal = AssetLib::getAnimalsElement("MAP_BG_2");
    ASSERT_NE(animal, nullptr);
    EXPECT_EQ(frames(animal), std::vector<TexturePtr>{region("LEVEL_2_SD", "MAP_BG_20001")});
    atlas("ANIMALS__1_SD", {"MAP_BG_20001"});
    EXPECT_EQ(AssetLib::getMapTexture("MAP_BG_2"), nullptr)
        << "numbered up to the count of ANIMALS_, still 0";
    // This atlas does not hold the wanted name. It only raises the count of ANIMALS_ from 0 to 1,
    // which lets the map search reach ANIMALS__1_SD.
    atlas("ANIMALS_1_SD", {"FOX0001"});
    ASSERT_NE(AssetLib::getMapTexture("MAP_BG_2"), nullptr);
    EXPECT_EQ(frames(AssetLib::getMapTexture("MAP_BG_2")),
              std::vector<TexturePtr>{region("ANIMALS__1_SD", "MAP_BG_20001")});
}

// Bird atlases carry neither a number nor a scale: OWL in the requested name leads to
// BIRD_SMALL_OWL. The rest of the name still selects the frames, so the FLY region stays out of
// the RUN clip.
TEST_F(AssetLibTest, BirdsComeFromTheAtlasOfTheFirstSpeciesInTheName) {
    atlas("BIRD_SMALL_OWL", {"BIRD_SMALL_RUN_OWL0001", "BIRD_SMALL_RUN_OWL0002", "BIRD_SMALL_FLY_OWL0001"});
    auto run = AssetLib::getBird("BIRD_SMALL_RUN_OWL");
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->numFrames(), 2);
    EXPECT_EQ(AssetLib::getBird("BIRD_SMALL_RUN_CROW"), nullptr);
    EXPECT_EQ(AssetLib::getBird("BIRD_SMALL_RUN_PAVLIN"), nullptr) << "its atlas is not loaded";
}

// ZZZ belongs to none of the numbered families, so this lookup is not tied to one. The text from
// "instance" on, or from the double underscore on, is dropped and the remainder is matched as a
// prefix.
TEST_F(AssetLibTest, BadNamesLoseTheirInstanceTailOrTheirDoubleUnderscoreTail) {
    atlas("ZZZ", {"BLOCK_BALL_RED 0001", "PART0001"});
    EXPECT_EQ(AssetLib::getBadNameElement("BLOCK_BALL_RED instance 10000")->numFrames(), 1);
    EXPECT_EQ(AssetLib::getBadNameElement("PART__7")->numFrames(), 1);
    EXPECT_EQ(AssetLib::getBadNameElement("NOPE"), nullptr);
}

TEST_F(AssetLibTest, PicturesByKey) {
    const std::vector<std::string> ingame{"BLOCK_CUBE_RED",   "BLOCK_BALL_RED instance 10000",
                                          "BLOCK_X3",         "MARSHMELOW_BLUE",
                                          "BUSTER_KEY0001",   "BLOCK_KEY_1_LIGHT",
                                          "BLOCK_BOMB_LIGHT", "FLOWER_STATIC",
                                          "BLOCK_CAGE_DOWN",  "BLOCK_DUMMY0007",
                                          "BLOCK_DUMMY0012",  "BLOCK_DUMMY00100"};
    atlas("INGAME_1_SD", ingame);
    atlas("GUI_1_SD", {"FALSE_INDICATOR_BODY", "GUI_BUSTER0004", "GUI_BUSTER0014", "GUI_BUSTER0005"});
    // The meaning of the value depends on the key: a colour, a number, a flag, or nothing at all.
    struct Case {
        std::string key;
        nlohmann::json value;
        std::string atlas, expected;
    };
    // Colours are given in lower case and matched in upper case. BLOCK_X takes its number as it
    // is, while BLOCK_DUMMY puts "000" before 7 but "00" before 12 and 100, so 100 becomes 00100
    // and not 0100. For KEY, true picks the booster, while false and null both pick the block.
    const std::vector<Case> cases{
        {AssetLib::BLOCK_CUBE, "red", "INGAME_1_SD", "BLOCK_CUBE_RED"},
        {AssetLib::BLOCK_BALL, "red", "INGAME_1_SD", "BLOCK_BALL_RED instance 10000"},
        {AssetLib::BLOCK_X, 3, "INGAME_1_SD", "BLOCK_X3"},
        {AssetLib::MARSHMELOW, "blue", "INGAME_1_SD", "MARSHMELOW_BLUE"},
        {AssetLib::KEY, true, "INGAME_1_SD", "BUSTER_KEY0001"},
        {AssetLib::KEY, false, "INGAME_1_SD", "BLOCK_KEY_1_LIGHT"},
        {AssetLib::KEY, nullptr, "INGAME_1_SD", "BLOCK_KEY_1_LIGHT"},
        {AssetLib::BLOCK_BOMB, nullptr, "INGAME_1_SD", "BLOCK_BOMB_LIGHT"},
        {AssetLib::FLOWER_STATIC, nullptr, "INGAME_1_SD", "FLOWER_STATIC"},
        {AssetLib::BLOCK_CAGE_DOWN, nullptr, "INGAME_1_SD", "BLOCK_CAGE_DOWN"},
        {AssetLib::BLOCK_DUMMY, 7, "INGAME_1_SD", "BLOCK_DUMMY0007"},
        {AssetLib::BLOCK_DUMMY, 12, "INGAME_1_SD", "BLOCK_DUMMY0012"},
        {AssetLib::BLOCK_DUMMY, 100, "INGAME_1_SD", "BLOCK_DUMMY00100"},
        {AssetLib::FALSE, nullptr, "GUI_1_SD", "FALSE_INDICATOR_BODY"},
        {AssetLib::PLUS, nullptr, "GUI_1_SD", "GUI_BUSTER0004"},
        {AssetLib::BOOSTER_BLOCK, nullptr, "GUI_1_SD", "GUI_BUSTER0014"},
        {AssetLib::BOOSTER_TEXT_BG, nullptr, "GUI_1_SD", "GUI_BUSTER0005"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AssetLib::getElementByKey(c.key, c.value)->texture(), region(c.atlas, c.expected))
            << c.expected;
    // An unknown key gives the red square, not null.
    EXPECT_TRUE(isError(AssetLib::getElementByKey("SOMETHING_ELSE")));
}

TEST_F(AssetLibTest, ARandomMarshmallowIsOneFrameOfItsClip) {
    atlas("INGAME_1_SD", {"MARSHMELOW_0001", "MARSHMELOW_0002", "MARSHMELOW_0003"});
    std::set<TexturePtr> seen;
    // Without a colour the key draws a random frame. With even draws the chance that 60 of them
    // miss one of three frames is about 3 x (2/3)^60, below one in a billion.
    for (int i = 0; i < 60; ++i) seen.insert(AssetLib::getElementByKey(AssetLib::MARSHMELOW)->texture());
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_FALSE(seen.count(AssetLib::getErrorImage()->texture()));
}

// Known names map to a number in the region's name: ball to 1, stepCancel to 7, visibility to
// 0006. An unknown name leaves the number out, and the lookup then finds the bare BUSTER_BODY or
// AMULETH_ICONS.
TEST_F(AssetLibTest, BoosterAndAmuletIcons) {
    atlas("GUI_1_SD", {"BUSTER1_BODY", "BUSTER7_BODY", "BUSTER_BODY", "AMULETH_ICONS0006",
                       "AMULETH_ICONS0008", "AMULETH_ICONS"});
    EXPECT_EQ(AssetLib::getBooster("ball")->texture(), region("GUI_1_SD", "BUSTER1_BODY"));
    EXPECT_EQ(AssetLib::getBooster("stepCancel")->texture(), region("GUI_1_SD", "BUSTER7_BODY"));
    EXPECT_EQ(AssetLib::getBooster("bomb")->texture(), region("GUI_1_SD", "BUSTER_BODY"));
    EXPECT_EQ(AssetLib::getAmulet("visibility")->texture(), region("GUI_1_SD", "AMULETH_ICONS0006"));
    EXPECT_EQ(AssetLib::getAmulet("sitosti")->texture(), region("GUI_1_SD", "AMULETH_ICONS0008"));
    EXPECT_EQ(AssetLib::getAmulet("unknown")->texture(), region("GUI_1_SD", "AMULETH_ICONS"));
}

TEST_F(AssetLibTest, BrushesAreTurnedAndPivotedOnTheirMiddle) {
    // Built by hand because the pivots depend on real region sizes, which the fixture's one-pixel
    // regions lack; the counts must therefore be refreshed here as well.
    auto page = vexel::Texture::fromPixels(vexel::PixelBuffer(64, 64), "INGAME_1_SD");
    auto a = std::make_shared<vexel::TextureAtlas>(page);
    a->addRegion("JELLY4_RED", {0, 0, 21, 10});
    a->addRegion("JELLY2_RED2", {0, 20, 9, 9});
    AssetLib::getAssetManager().addTextureAtlas("INGAME_1_SD", a);
    AssetLib::updateAtlasCounts();
    auto right = AssetLib::getBrushImage("current_horizontal_right", "red");
    EXPECT_EQ(right->texture(), a->getTexture("JELLY4_RED"));
    EXPECT_NEAR(right->rotation(), -std::numbers::pi / 2, 1e-9);
    EXPECT_DOUBLE_EQ(right->pivotX(), 5);   // turned: 10 wide
    // Half of 21 is 10.5, and the pivot is cut to the whole number 10.
    EXPECT_DOUBLE_EQ(right->pivotY(), 10);  // and 21 high
    // The corner brush comes from another region family, with a 2 after the colour.
    EXPECT_EQ(AssetLib::getBrushImage("right_top", "red")->texture(), a->getTexture("JELLY2_RED2"));
}

// The second argument of "grid" selects the double layer, and leaving it out means the single one.
// "cell" has no picture of its own and gives the red square.
TEST_F(AssetLibTest, CellStates) {
    atlas("INGAME_1_SD", {"BLOCK_SUGAR_ANIMATION", "DOUBE_SUGAR", "BLOCK_CAGE_DOWN"});
    EXPECT_EQ(AssetLib::getState("grid")->texture(), region("INGAME_1_SD", "BLOCK_SUGAR_ANIMATION"));
    EXPECT_EQ(AssetLib::getState("grid", 2)->texture(), region("INGAME_1_SD", "DOUBE_SUGAR"));
    EXPECT_EQ(AssetLib::getState("box")->texture(), region("INGAME_1_SD", "BLOCK_CAGE_DOWN"));
    EXPECT_TRUE(isError(AssetLib::getState("cell")));
}

TEST_F(AssetLibTest, DrawnPaintLockAndHintPictures) {
    // The paint is 35 pixels wide, so 17 is its middle, clear of the edge. The two calls compared
    // below share one texture, so the paint is not drawn anew for each picture.
    const auto& paint = AssetLib::getPaint("RED")->texture()->source()->pixels();
    EXPECT_EQ(paint.width, 35);
    EXPECT_EQ((std::vector<int>{paint.at(17, 17)[0], paint.at(17, 17)[1], paint.at(17, 17)[2]}),
              (std::vector<int>{0xFC, 0x32, 0x1A}));
    EXPECT_EQ(AssetLib::getPaint("RED")->texture(), AssetLib::getPaint("RED")->texture());

    const auto& lock = AssetLib::getLocked()->texture()->source()->pixels();
    EXPECT_EQ(lock.at(35, 35)[3], 0) << "hollow";
    EXPECT_EQ(lock.at(0, 0)[3], 0) << "corners outside the ellipse";
    // The middle of the last column lies on the ellipse's rim, which is opaque, while the centre
    // and the corner are fully transparent.
    EXPECT_EQ((std::vector<int>{lock.at(69, 35)[1], lock.at(69, 35)[3]}), (std::vector<int>{255, 255}));

    // The mask has two halves, the first colour above and the second below. Rows 10 and 60 sit
    // well inside each half of the 76-pixel height, away from the rounded corners and the join,
    // and an alpha of 128 is half transparent.
    auto mask = AssetLib::getMaskForHint("RED", "BLUE");
    const auto& px = mask->texture()->source()->pixels();
    EXPECT_EQ(px.width, 70);
    EXPECT_EQ(px.height, 76);
    EXPECT_EQ(px.at(0, 0)[3], 0) << "rounded corner";
    EXPECT_EQ(px.at(35, 10)[3], 128);
    EXPECT_GT(px.at(35, 10)[0], px.at(35, 10)[2]) << "red above";
    EXPECT_LT(px.at(35, 60)[0], px.at(35, 60)[2]) << "blue below";
    // The cache is keyed by the colours: the same pair gives the same texture, while RED alone
    // gives another.
    EXPECT_EQ(AssetLib::getMaskForHint("RED", "BLUE")->texture(), mask->texture());
    EXPECT_NE(AssetLib::getMaskForHint("RED")->texture(), mask->texture());
    const auto& single = AssetLib::getMaskForHint("RED")->texture()->source()->pixels();
    EXPECT_EQ(single.at(35, 10)[0], single.at(35, 60)[0]) << "one colour twice";
    // A lost context draws it again.
    mask->texture()->source()->setPixels(vexel::PixelBuffer(70, 76));
    // The blank buffer set above stands for the lost contents. Reload has to draw the mask again,
    // so the alpha of 128 comes back.
    EXPECT_TRUE(mask->texture()->source()->reload());
    EXPECT_EQ(mask->texture()->source()->pixels().at(35, 10)[3], 128);
}

TEST_F(AssetLibTest, LevelRecordsAreTakenOutUpToTheFirstGap) {
    auto& store = AssetLib::getAssetManager();
    // Level 3 is left out on purpose: reading stops there, so level 4 is neither returned nor
    // removed.
    for (int n : {1, 2, 4})
        store.addObject("location-3-level-" + std::to_string(n),
                        std::make_shared<nlohmann::json>(nlohmann::json{{"steps", n}}));
    auto levels = AssetLib::getlevelsData(3);
    ASSERT_EQ(levels.size(), 2u);
    // The stored record holds only its steps; the location and level are added from the numbers in
    // its key.
    EXPECT_EQ(levels["location-3-level-2"], (nlohmann::json{{"steps", 2}, {"location", 3}, {"level", 2}}));
    // Reading takes the records out of the store. The second call starts at level 1, finds it gone
    // and stops before it could reach level 4.
    EXPECT_TRUE(AssetLib::getlevelsData(3).empty());
    EXPECT_NE(store.getObject("location-3-level-4"), nullptr);
}

// The name gets _V in portrait and _H in landscape. The flag is read at each call, so a turn of
// the device takes effect on the next lookup.
TEST_F(AssetLibTest, MobileObjectsFollowTheOrientation) {
    auto& store = AssetLib::getAssetManager();
    store.addObject("MENU_V", std::make_shared<nlohmann::json>("portrait"));
    store.addObject("MENU_H", std::make_shared<nlohmann::json>("landscape"));
    Config::isPortrait = true;
    EXPECT_EQ(*AssetLib::getObjectMobile("MENU"), "portrait");
    Config::isPortrait = false;
    EXPECT_EQ(*AssetLib::getObjectMobile("MENU"), "landscape");
}

TEST_F(AssetLibTest, AMissingSoundIsAskedForOnceAndAnnouncedWhenItArrives) {
    std::vector<nlohmann::json> asked, loaded;
    auto t1 = VexelGlobalEventDispatcher::instance().addEventListener(
        EngineEvents::SOUND_NOT_FOUND_IN_MANAGER, [&](const GameEvent& e) { asked.push_back(e.data.data); });
    auto t2 = VexelGlobalEventDispatcher::instance().addEventListener(
        EngineEvents::SOUND_LOADED, [&](const GameEvent& e) {
            // The sound itself travels beside the event's JSON data, which is why the data
            // compared later holds just the name.
            EXPECT_NE(e.data.ref<std::shared_ptr<vexel::SoundAsset>>("sound"), nullptr);
            loaded.push_back(e.data.data);
        });
    EXPECT_EQ(AssetLib::getSound("win", true), nullptr);
    // The sound is already on the loading list, so asking again returns null without a second
    // event.
    EXPECT_EQ(AssetLib::getSound("win", true), nullptr);
    EXPECT_EQ(asked, (std::vector<nlohmann::json>{{{"name", "win"}, {"isMusic", true}}}));
    // A completion that comes before the sound is stored announces nothing and leaves the name on
    // the loading list, so a later one still works.
    AssetLib::onMusicLoadComplete("win");  // not in the store yet: nothing
    EXPECT_TRUE(loaded.empty());
    EXPECT_EQ(AssetLib::soundsLoading(), std::vector<std::string>{"win"});
    AssetLib::getAssetManager().addSound(
        "win", std::make_shared<vexel::SoundAsset>(vexel::SoundAsset{"win", "mp3", {1}}));
    // Now that the sound is in the store, the same call announces it and takes the name off the
    // list.
    AssetLib::onMusicLoadComplete("win");
    EXPECT_EQ(loaded, (std::vector<nlohmann::json>{{{"name", "win"}}}));
    EXPECT_TRUE(AssetLib::soundsLoading().empty());
    EXPECT_NE(AssetLib::getSound("win"), nullptr);
}

TEST_F(AssetLibTest, TextureRegionsOfLayoutPartNames) {
    auto page = vexel::Texture::fromPixels(vexel::PixelBuffer(64, 64), "MAPCROSS_0_SD");
    auto a = std::make_shared<vexel::TextureAtlas>(page);
    // A region with its own place and size, so that the returned rectangle can be told from a
    // default one.
    a->addRegion("TREE", {4, 8, 16, 20});
    AssetLib::getAssetManager().addTextureAtlas("MAPCROSS_0_SD", a);
    auto r = AssetLib::getTextureRegion("TREE__3");
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->x, 4);
    EXPECT_EQ(r->height, 20);
    // With false as the second argument the same name finds nothing, and the result is empty
    // rather than an error region.
    EXPECT_FALSE(AssetLib::getTextureRegion("TREE__3", false).has_value());
}

// A tile is a whole texture named TEXTURE plus its number, not an atlas region. Number 2 is stored
// and found; 3 is not and gives the red square.
TEST_F(AssetLibTest, GrassTilesFallBackToTheErrorPicture) {
    AssetLib::getAssetManager().addTexture("TEXTURE2",
                                           vexel::Texture::fromPixels(vexel::PixelBuffer(4, 4), "TEXTURE2"));
    EXPECT_EQ(AssetLib::createGrassTile(2)->texture(), AssetLib::getAssetManager().getTexture("TEXTURE2"));
    EXPECT_TRUE(isError(AssetLib::createGrassTile(3)));
}

}  // namespace
}  // namespace nestora
