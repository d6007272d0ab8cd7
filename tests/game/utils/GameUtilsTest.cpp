/*
 * Checks the helpers of GameUtils: colour choice and neighbour search on the field, sorting, panel
 * visibility, screen scales, text formats, name tables and layout lookups. The field tests fill a
 * map of cells, which GameUtils reads through the currentField hook and its blockAt function.
 * Other tests set Config values or replace hooks first, since many helpers take part of their
 * input from that global state. Cells are numbered row by row, nine to a row, so index / 9 is the
 * row and index % 9 the column.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <map>
#include <set>
#include <stdexcept>

#include "game/figures/levels/LevelInfo.h"
#include "tests/game/figures/ProfileFixture.h"
#include "vexel/display/DisplayGroup.h"
#include "vexel/display/FrameClip.h"

namespace nestora::test {
namespace {

/// A field of cells the test fills, with its play window.
class GameUtilsTest : public ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        state.begin = 0;
        // The window is half open: cells 0 to 80, nine rows of nine, belong to it and 81 does not.
        state.end = 81;
        // Reads `cells` at the moment of the call, so a test can add or clear blocks after SetUp.
        // An index without an entry is an empty cell.
        state.blockAt = [this](int32_t i) -> std::optional<GameUtils::FieldBlock> {
            auto it = cells.find(i);
            if (it == cells.end()) return std::nullopt;
            return it->second;
        };
        // Hands out the address of the fixture's own state, so later changes to the window or the
        // level info are seen without setting the hook again.
        GameUtils::currentField = [this] { return &state; };
    }
    void put(int32_t index, const std::string& type, const std::string& colour = "", bool states = false) {
        cells[index] = GameUtils::FieldBlock{type, type, states, colour, index};
    }
    // Counts how often each colour comes up. The draws are random, so the tests compare sets of
    // colours or wide bounds instead of exact counts, except where a single colour is possible.
    std::map<std::string, int> draws(int32_t index, int n = 400) {
        std::map<std::string, int> seen;
        for (int i = 0; i < n; ++i) ++seen[GameUtils::getRandomColorForBlock(index)];
        return seen;
    }
    void runLevel(const char* json) { state.levelInfo = LevelInfo::create(nlohmann::json::parse(json)); }

    GameUtils::FieldState state;
    std::map<int32_t, GameUtils::FieldBlock> cells;
};

TEST_F(GameUtilsTest, NewColourAvoidsOrCopiesTheNeighboursAsTheShareSays) {
    // The palette is in lower case here, but the drawn colours come back in upper case.
    runLevel(R"({"type":"blue","colors":["red","blue","green"]})");
    put(39, "stone", "RED");  // left of 40
    put(31, "egg", "RED");    // above 40
    put(41, "static");        // right: not a combination block
    // At 100 a colour found next to the cell is never drawn. That leaves BLUE and GREEN, about 200
    // each in 400 draws, so the bound of 120 is far from what chance would reach.
    Config::UNIQUE_BLOCK_CHANCE = 100;
    auto unique = draws(40);
    EXPECT_EQ(unique.count("RED"), 0u);
    EXPECT_GT(unique["BLUE"], 120);
    EXPECT_GT(unique["GREEN"], 120);
    // At 0 the colour is always copied from a neighbour, and both coloured neighbours are RED.
    Config::UNIQUE_BLOCK_CHANCE = 0;
    EXPECT_EQ(draws(40), (std::map<std::string, int>{{"RED", 400}}));
}

TEST_F(GameUtilsTest, AllPaletteColoursAroundFallBackToTheNeighbours) {
    runLevel(R"({"type":"blue","colors":["RED","BLUE"]})");
    put(39, "stone", "RED");
    put(41, "stone_many_colors", "BLUE");
    put(49, "stone", "BLUE");
    // Asks for a colour no neighbour has, but RED and BLUE are the whole palette and both are
    // around. The choice falls back to the neighbours' colours: RED on one side and BLUE on two,
    // so roughly 300 to 600 in 900 draws.
    Config::UNIQUE_BLOCK_CHANCE = 100;
    auto seen = draws(40, 900);
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_GT(seen["BLUE"], seen["RED"]) << "a colour on two sides is twice as likely";
}

TEST_F(GameUtilsTest, EdgesOfTheRowAndThePlayWindowAreNotNeighbours) {
    // Copying is forced, so if PINK counted as a neighbour it would be the only colour drawn. More
    // than one colour proves that the cell was not looked at.
    Config::UNIQUE_BLOCK_CHANCE = 0;
    put(17, "stone", "PINK");  // the last cell of row 1, before cell 18
    EXPECT_GT(draws(18).size(), 1u) << "a first-column cell does not look at the row above's end";
    // Row 2, cells 18 to 26, now lies before the window, so the cell above 27 no longer counts.
    state.begin = 27;
    cells.clear();
    put(18, "stone", "PINK");  // above 27, outside the play window
    EXPECT_GT(draws(27).size(), 1u);
    // Index -1 has no neighbours, and with no level running the choice is among five default
    // colours.
    EXPECT_EQ(draws(-1, 600).size(), 5u);
    std::set<std::string> palette;
    for (const auto& [c, n] : draws(-1, 600)) palette.insert(c);
    EXPECT_EQ(palette, (std::set<std::string>{"RED", "BLUE", "PINK", "YELLOW", "GREEN"}));
}

TEST_F(GameUtilsTest, NettedNeighboursOfRemovedCellsAreListedOnce) {
    put(11, "grid");
    put(19, "grid");  // below 10
    put(2, "grid");   // above 11, which was not removed
    put(9, "grid");   // left of 10; first column of the row after 8
    // Cells 11 and 19 each touch both removed cells, yet appear once. The order is that of the
    // search and not of the indexes: around 10 it finds 19 below, 9 to the left and 11 to the
    // right, and 20 adds nothing new.
    const auto found = GameUtils::unblockNearBlockedBlock({10, 20});
    EXPECT_EQ(found, (std::vector<int32_t>{19, 9, 11}));
    EXPECT_EQ(GameUtils::unblockNearBlockedBlock({8}), std::vector<int32_t>{}) << "9 is on the next row";
}

TEST_F(GameUtilsTest, TypePredicatesAndPaintTargets) {
    EXPECT_TRUE(GameUtils::isBlockCountable("grid"));
    EXPECT_FALSE(GameUtils::isBlockCountable("locked"));
    EXPECT_FALSE(GameUtils::isStatic(std::nullopt));
    EXPECT_TRUE(GameUtils::isBlockForLeftMoving("chain"));
    put(5, "stone", "RED");
    // Differs from cell 5 only in the states flag, which rules out painting but not infection.
    put(6, "stone", "RED", true);
    EXPECT_TRUE(GameUtils::validPaintCombinationInIndex(5));
    EXPECT_FALSE(GameUtils::validPaintCombinationInIndex(6));
    // 81 is the end of the window and holds no block.
    EXPECT_FALSE(GameUtils::validPaintCombinationInIndex(81));
    EXPECT_TRUE(GameUtils::couldInfection(6));
    EXPECT_FALSE(GameUtils::couldInfection(7));
}

TEST_F(GameUtilsTest, SortOrders) {
    // Cells lower on the field sort first: 70 is in row 7 and 10 in row 1. Within one row the
    // smaller index leads, as with 63 and 70, both in row 7.
    EXPECT_EQ(GameUtils::sortBlocksByRow(70, 10), -1);
    EXPECT_EQ(GameUtils::sortBlocksByRow(63, 70), -1);
    EXPECT_EQ(GameUtils::sortBlocksByRow(10, 10), 0);
    // Columns decide first: 10 is in column 1 and 2 is in column 2. With equal columns, as for 19
    // and 1, the smaller index comes first.
    EXPECT_EQ(GameUtils::sortByColumn(10, 2), -1);
    EXPECT_EQ(GameUtils::sortByColumn(19, 1), 1);
    struct Deleted {
        int32_t blocksIndex;
    };
    // Works on plain objects and on shared pointers alike, and keeps the given order instead of
    // sorting.
    EXPECT_EQ(GameUtils::revertDeleteObjectsToIndexes(std::vector<Deleted>{{40}, {3}}),
              (std::vector<int32_t>{40, 3}));
    auto shared = std::make_shared<Deleted>(Deleted{12});
    EXPECT_EQ(GameUtils::revertDeleteObjectsToIndexes(std::vector<std::shared_ptr<Deleted>>{shared}),
              std::vector<int32_t>{12});
    EXPECT_TRUE(GameUtils::isOneRow(9, 17));
    EXPECT_FALSE(GameUtils::isOneRow(8, 9));
}

TEST_F(GameUtilsTest, PanelsOfTheRunningLevel) {
    // Without a field only the percent panel is shown.
    GameUtils::currentField = nullptr;
    EXPECT_TRUE(GameUtils::getValidShowBarProcent());
    EXPECT_FALSE(GameUtils::getValidShowBarPets());
    EXPECT_FALSE(GameUtils::getValidShowStepBar());
    GameUtils::currentField = [this] { return &state; };
    const std::tuple<const char*, bool, bool, bool> cases[] = {{"blue", true, false, true},
                                                               {"yellow", true, false, true},
                                                               {"pink", true, false, false},
                                                               {"green", false, true, false},
                                                               {"golden", false, false, true}};
    for (const auto& [type, pets, percent, steps] : cases) {
        state.levelInfo = LevelInfo::create({{"type", type}});
        EXPECT_EQ(GameUtils::getValidShowBarPets(), pets) << type;
        EXPECT_EQ(GameUtils::getValidShowBarProcent(), percent) << type;
        EXPECT_EQ(GameUtils::getValidShowStepBar(), steps) << type;
    }
}

TEST_F(GameUtilsTest, NextStarTarget) {
    newPlayer();
    // The target is 2 while the level has no entry, 1 after an entry whose last argument is 1, and
    // 0 after one with 3.
    EXPECT_EQ(GameUtils::getTargetForLevel(1, 1), 2);
    Userlevels::addLevel(1, 1, 10, 1);
    EXPECT_EQ(GameUtils::getTargetForLevel(1, 1), 1);
    Userlevels::addLevel(1, 2, 10, 3);
    EXPECT_EQ(GameUtils::getTargetForLevel(1, 2), 0);
}

TEST_F(GameUtilsTest, ScalesForScreens) {
    struct Case {
        double w, h;
        int32_t scale;
        double asset, screen;
    } cases[] = {{640, 960, 1, 1, 640.0 / 768},     {1536, 2048, 2, 2, 1},   {2048, 1536, 2, 2, 1},
                 {2047, 1536, 1, 2, 2047.0 / 1024}, {384, 512, 1, 0.5, 0.5}, {385, 600, 1, 1, 385.0 / 768}};
    for (const auto& c : cases) {
        // The orientation has to be stored before the scale factors are searched, because they are
        // given the width alone: 1536 yields 2 in portrait while 2047 yields 1 in landscape.
        // searchScale() takes no arguments, so all of these values must be in place before it is
        // called.
        Config::isPortrait = GameUtils::getIsPortrait(c.w, c.h);
        Config::scaleFactor = GameUtils::searchScaleFactor(c.w);
        Config::assetScaleFactor = GameUtils::searchAssetScaleFactor(c.w);
        Config::stageWidth = c.w;
        Config::stageHeight = c.h;
        EXPECT_EQ(Config::scaleFactor, c.scale) << c.w << "x" << c.h;
        EXPECT_EQ(Config::assetScaleFactor, c.asset) << c.w << "x" << c.h;
        // The width is divided by 768 in portrait or 1024 in landscape, and then by the scale
        // factor, not the asset factor: 1536 / 768 / 2 = 1, but 2047 / 1024 / 1 is almost 2.
        EXPECT_NEAR(GameUtils::searchScale(), c.screen, 1e-9) << c.w << "x" << c.h;
    }
    Config::isPortrait = true;
    Config::assetScaleFactor = GameUtils::searchAssetScaleFactor(640);
    EXPECT_EQ(GameUtils::getTextScaleFactor(), "_SD");
    // This device keeps both factors at 1, however wide the screen is.
    GameUtils::isFirstGenerationIPad = [] { return true; };
    EXPECT_EQ(GameUtils::searchScaleFactor(4000), 1);
    EXPECT_EQ(GameUtils::searchAssetScaleFactor(4000), 1);
}

TEST_F(GameUtilsTest, EdgeShadowScalesAndLayoutSuffixes) {
    Config::stageHeight = 1024;
    EXPECT_EQ(GameUtils::getScaleDifferentY(), 1);
    Config::stageHeight = 1136;
    // The result is exactly 1 at a height of 1024, but 1 + 1.109375 = 2.109375 at 1136.
    EXPECT_NEAR(GameUtils::getScaleDifferentY(), 1 + 1136.0 / 1024, 1e-12);
    Config::isPortrait = true;
    EXPECT_EQ(GameUtils::getNameState("MENU"), "MENU_V");
    Config::isPortrait = false;
    EXPECT_EQ(GameUtils::getNameState("MENU"), "MENU_H");
}

TEST_F(GameUtilsTest, NumberAndTimeTexts) {
    const std::pair<std::string, std::string> groups[] = {
        {"", ""}, {"123", "123"}, {"1000", "1 000"}, {"1234567", "1 234 567"}};
    for (const auto& [in, out] : groups) EXPECT_EQ(GameUtils::formatText000(in), out) << in;
    newPlayer().setMoney(123456789);
    // The last two digits of the money are cut off without rounding: 123456789 becomes 1234567,
    // which is then grouped in threes.
    EXPECT_EQ(GameUtils::getEggText(), "1 234 567");
    // Minutes do not roll over into hours: 3725 = 62 * 60 + 5 reads "62:05".
    const std::pair<int64_t, std::string> times[] = {
        {59, "00:59"}, {600, "10:00"}, {75, "01:15"}, {3725, "62:05"}, {6000, "100:00"}};
    for (const auto& [s, out] : times) EXPECT_EQ(GameUtils::getTextTime(s), out) << s;
    // Whole days are dropped: 90061 = 86400 + 3661 leaves one hour, one minute and one second.
    const std::pair<int64_t, std::string> clocks[] = {
        {86399, "23:59:59"}, {86400, "00:00:00"}, {90061, "01:01:01"}};
    for (const auto& [s, out] : clocks) EXPECT_EQ(GameUtils::getHourMinSecondFormat(s), out) << s;
    EXPECT_EQ(GameUtils::getFormatInt(9), "09");
    EXPECT_EQ(GameUtils::getFormatInt(10), "10");
}

TEST_F(GameUtilsTest, ServerDateTimesReadAsUtcAtUtcAndShiftedElsewhere) {
    {
        TimeZoneScope utc("UTC");
        EXPECT_EQ(GameUtils::getColSecondInData("2014-05-01 12:00:00"), 1398945600);
    }
    // In this notation the sign is reversed, so -3 means ahead of UTC.
    TimeZoneScope east("EET-3");  // three hours east, no summer time
    // The result is lower than the UTC one by twice the zone's offset, 2 * 3 hours.
    EXPECT_EQ(GameUtils::getColSecondInData("2014-05-01 12:00:00"), 1398945600 - 6 * 3600);
    for (const char* bad : {"2014-05-01", "2014-05-01 12:xx:00", "", "soon"})
        EXPECT_THROW(GameUtils::getColSecondInData(bad), std::invalid_argument) << bad;
}

TEST_F(GameUtilsTest, NameTablesAndPrizeNames) {
    EXPECT_EQ(GameUtils::getNameForPitonmik("toy_skates"), "ICON_TOY4");
    EXPECT_EQ(GameUtils::getTovikNameAmulet("regeneration"), "AMULETH_REIGENERACII");
    EXPECT_EQ(GameUtils::getTovikIndexBoosterByName("stepCancel"), "7");
    // A name missing from the table gives an empty string, and an unknown colour gives white.
    EXPECT_EQ(GameUtils::getTovikIndexBoosterByName("hammer"), "");
    EXPECT_EQ(GameUtils::getColor("GREEN"), 0x61D800u);
    EXPECT_EQ(GameUtils::getColor("ORANGE"), 0xFFFFFFu);
    auto doc = std::make_shared<pugi::xml_document>();
    doc->load_string(
        "<LocalizationText localization_name='ru'><name_100>{0} eggs</name_100>"
        "<booster>Booster</booster><name_pick>Pick</name_pick><name_life>Life</name_life></"
        "LocalizationText>");
    // Must be set before loadLangByLocal(), which takes its texts from this document. The lambda
    // shares ownership, so the document stays alive as long as the hook does.
    AssetObjects::getLocalizationXml = [doc](const std::string&) { return doc; };
    LangData::loadLangByLocal();
    EXPECT_EQ(GameUtils::getNameForTarget("booster", "pick"), "Booster 'Pick'");
    // The amount replaces {0} in the name_100 text and is put in quotes, as the booster and amulet
    // names are.
    EXPECT_EQ(GameUtils::getNameForTarget("money", "5"), "'5' eggs");
    EXPECT_EQ(GameUtils::getNameForTarget("amulet", "life"), "'Life'");
    EXPECT_EQ(GameUtils::getNameForTarget("jackpot", "x"), "");
}

TEST_F(GameUtilsTest, RoadPointPositionsComeFromTheFirstFrameOfTheLevelLayout) {
    objects["LEVEL2"] = std::make_shared<nlohmann::json>(nlohmann::json::parse(R"({"info":{"totalF":1},
        "data":{"1":[{"TREE":{"X":1,"Y":2}},{"ROAD_POINT__4":{"X":120.5,"Y":-40}}]}})"));
    EXPECT_EQ(GameUtils::getPositionLeveByNomber(4, 2, "X"), 120.5);
    EXPECT_EQ(GameUtils::getPositionLeveByNomber(4, 2, "Y"), -40);
    // A point missing from the layout and a level without a layout both give the same fallback,
    // -26.7.
    EXPECT_EQ(GameUtils::getPositionLeveByNomber(5, 2, "X"), -26.7);
    EXPECT_EQ(GameUtils::getPositionLeveByNomber(4, 3, "X"), -26.7);
}

TEST_F(GameUtilsTest, CoinPictureShowsTheFrameOnlyWhenTheClipHasIt) {
    vexel::DisplayGroup panel;
    auto coins = std::make_shared<vexel::DisplayGroup>();
    coins->setName("COINS");
    // Null textures are enough, as only the number of frames matters: three, numbered 0 to 2.
    auto clip = std::make_shared<vexel::FrameClip>(
        std::vector<std::shared_ptr<vexel::Texture>>{nullptr, nullptr, nullptr});
    coins->addChild(clip);
    panel.addChild(coins);
    GameUtils::setCoinsType(panel, 2);
    EXPECT_EQ(clip->currentFrame(), 2);
    // Frame 3 is past the end, so the clip keeps the one it shows. A panel with no child of the
    // given name is left alone too.
    GameUtils::setCoinsType(panel, 3);
    EXPECT_EQ(clip->currentFrame(), 2);
    GameUtils::setCoinsType(panel, 0, "NOTHING");
    EXPECT_EQ(clip->currentFrame(), 2);
}

}  // namespace
}  // namespace nestora::test
