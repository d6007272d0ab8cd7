// Each row of the tutorial script once, on a small field made for it.

#include <numeric>

#include "game/gui/dialogs/elements/PandeMoveLeft.h"
#include "game/gui/dialogs/elements/tucha/TuchaInActive.h"
#include "game/gui/dialogs/elements/tucha/TuchaMain.h"
#include "tests/game/tutorial/TutorialFixture.h"
#include "vexel/display/ColorQuad.h"

namespace nestora::test {
namespace {

/// A window of the given rows of codes over a pattern without pairs of one colour, in the
/// colours of `palette` (so a test's own groups stay exactly the size it draws).
std::vector<std::string> over(const std::map<int, std::string>& rows, const std::string& palette = "BYGP") {
    // The nine strings of nine letters are filled with background first and drawn over afterwards.
    // Tests name a cell as row * 9 + column, so row 7, column 1 is cell 64. Row keys must lie in 0
    // to 8, since they index this list unchecked.
    std::vector<std::string> out;
    for (int r = 0; r < 9; ++r) {
        std::string row;
        for (int c = 0; c < 9; ++c) {
            // Three colours go round by the diagonal, four as the shared no-pair pattern does.
            const int k = palette.size() == 3 ? (r + c) % 3 : (r % 2 == 0 ? r + c : r + c + 2) % 4;
            // k reaches 2 with three letters and 3 otherwise, so a palette of one or two letters
            // would be read past its end. With "BYGP", column 0 gives (0 + 0) % 4 = 0, B, in row 0
            // and (1 + 0 + 2) % 4 = 3, P, in row 1, so neighbours differ downwards as well as
            // across.
            row += palette[static_cast<size_t>(k)];
        }
        out.push_back(row);
    }
    // A '-' keeps the background letter, a short text leaves the rest of its row alone, and
    // letters past the ninth column are dropped. A drawn group keeps its exact size only if the
    // palette lacks its colour: the green groups of the first row go over "BYRP" for that reason.
    for (const auto& [r, text] : rows)
        for (size_t c = 0; c < text.size() && c < 9; ++c)
            if (text[c] != '-') out[static_cast<size_t>(r)][c] = text[c];
    return out;
}

// Walks along a row with the default stride and down a column with a stride of 9: range(4, 9, 9)
// gives 4, 13, 22 and so on to 76, the whole fifth column. A count of zero gives an empty list.
std::vector<int32_t> range(int32_t from, int32_t count, int32_t stride = 1) {
    std::vector<int32_t> out;
    for (int32_t i = 0; i < count; ++i) out.push_back(from + i * stride);
    return out;
}

// The first list is taken by value, so the caller's own stays as it was. Duplicates are kept, and
// the row "162 the net" uses that to name its five cells twice.
std::vector<int32_t> join(std::vector<int32_t> a, const std::vector<int32_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// One lesson's expected picture: the field to draw, the level, step and sub-step to open, and what
// the overlay must then show. scriptRows() fills it by position, so a new field belongs at the end
// with a default value, as `positions` has; put anywhere else, it would shift the values after it.
struct Row {
    const char* name;
    // The id in the log is level * 10 + step, so level 12 with step 2 gives 122, the number the
    // row's name starts with. A number after a slash in the name is the sub-step.
    int32_t level, step, sub;
    std::vector<std::string> rows;
    const char* levelType;
    std::vector<int32_t> framed;  // cells of the holes, in order
    // Cells past this count must be clear of shade but must not be recorded. In "32 save pets" the
    // first 4 cells are the green group, while the fifth, cell 8, is a hole only.
    size_t listed;                // how many of them the sub-step records as its blocks
    const char* tipKey;           // null: no tip
    bool hand;
    const char* event;       // null: none
    const char* armed;       // the booster the sub-step arms, or null
    bool positions = false;  // `framed` holds positions in the window's list of blocks
};

// Where a lesson picks one stone out of many, the drawing holds others of its kind, so that a
// wrong choice shows. In "192/2" the reds fill every second column of rows 0, 2 and 4 up to cell
// 40, and cell 38 is the twelfth of thirteen. In "362/1" the chains stand at 18, 20, 22, 24, 26
// and 28, and the fifth is 26.
std::vector<Row> scriptRows() {
    // Seven stones in columns 1 to 7; drawn in rows 7 and 8 they make the fourteen cells 64 to 70
    // and 73 to 79.
    const std::string green14 = "-GGGGGGG-";
    // The order inside a cell list matters, because the recorded blocks are counted from its
    // front. "312/0" names the four chains 66 to 69 before the key at 57, and "242" names the egg
    // at 4 before the cells 72 to 76, so that only the egg counts as recorded.
    return {
        {"12 first play", 1, 2, 0, over({{7, green14}, {8, green14}}, "BYRP"), "green",
         join(range(64, 7), range(73, 7)), 14, "tutorial_2_step1", true, nullptr, nullptr},
        {"22 try a click", 2, 2, 0, over({{7, "-YYYYYYYY"}, {8, "-YYYYYYYY"}}, "BRGP"), "green",
         join(range(64, 8), range(73, 8)), 16, "tutorial_3_step1", true, "tutor__2_1_tryclick__50", nullptr},
        {"32 save pets", 3, 2, 0, over({{0, "n---n---n"}, {8, "GGGG-----"}}, "BYRP"), "pink",
         join(range(72, 4), {8}), 4, "tutorial_4_step1", true, "tutor__3_2_freepet__100", nullptr},
        {"42 doubled stones", 4, 2, 0, over({{1, "RRRRRR"}, {4, "RRRRRR"}, {7, "RRRRRR"}}), "green",
         range(9, 6), 6, "tutorial_5_step1", true, "tutor__4_1_x2jelly__130", nullptr},
        {"52/0 charge the cloud", 5, 2, 0, over({{6, "BBBBB"}, {7, "BBBBB"}, {8, "BBBBB"}}, "RYGP"), "green",
         join(join(range(54, 5), range(63, 5)), range(72, 5)), 15, "tutorial_cloudangry_step3", true,
         "tutor__5_1_loadtucha__160", nullptr},
        {"52/2 a column for the cloud", 5, 2, 2, over({}), "green", range(4, 9, 9), 9,
         "tutorial_cloudangry_step2", false, "tutor__5_3_usetucha__200", nullptr},
        {"92/1 the spoon's stone",
         9,
         2,
         1,
         over({{3, "---G"}}, "BYRP"),
         "green",
         {30},
         1,
         "tutorial_7_step2",
         false,
         "tutor__9_2_lojka_use__300",
         "pick"},
        {"122/0 pairs and a bomb",
         12,
         2,
         0,
         over({{0, "o-o-o"}, {2, "RR---RR"}, {5, "RR"}}, "BYGP"),
         "green",
         {45, 46, 4},
         2,
         "tutorial_14_step1",
         true,
         "tutor__12_1_prebomb__350",
         nullptr},
        {"142 the ball",
         14,
         2,
         0,
         over({{4, "----a"}}),
         "green",
         {40},
         1,
         "tutorial_16_step1",
         true,
         "tutor__14_1_ball__410",
         nullptr},
        {"162 the net", 16, 2, 0, over({{4, "--bygpb"}}), "green", join(range(38, 5), range(38, 5)), 5,
         "tutorial_17_step1", true, nullptr, nullptr},
        {"192/0 a full window", 19, 2, 0, over({}), "green", range(0, 81), 81, "tutorial_15_step1", true,
         nullptr, nullptr},
        {"192/2 the ball's stone",
         19,
         2,
         2,
         over({{0, "R-R-R-R-R"}, {2, "R-R-R-R-R"}, {4, "R-R-R"}, {8, "------YY"}}),
         "green",
         {38},
         1,
         "tutorial_15_step3",
         false,
         nullptr,
         "ball"},
        {"222/1 nets for the nippers", 22, 2, 1, over({{8, "bygpb"}}), "green", range(72, 5), 5,
         "tutorial_13_step2", false, nullptr, "nippers"},
        {"242 the egg", 24, 2, 0, over({{0, "e---e"}, {8, "bygpb"}}), "green", join({4}, range(72, 5)), 1,
         "tutorial_18_step1", true, nullptr, nullptr},
        {"272/1 the cloud's column", 27, 2, 1, over({}), "green", range(4, 8, 9), 8, nullptr, false, nullptr,
         "petard"},
        {"312/0 the key on chains", 31, 2, 0, over({{6, "---k"}, {7, "---cccc"}}), "green",
         join(range(66, 4), {57}), 4, "tutorial_20_step1", true, nullptr, nullptr},
        {"362/1 the fifth chain",
         36,
         2,
         1,
         over({{2, "c-c-c-c-c"}, {3, "-c"}}),
         "green",
         {26},
         1,
         nullptr,
         false,
         nullptr,
         "key"},
        {"432 the frog's iron",
         43,
         2,
         0,
         over({{8, "i-i-i"}}),
         "green",
         {76},
         1,
         "tutorial_23_step1",
         false,
         nullptr,
         nullptr},
        {"482/1 the spring's row", 48, 2, 1, over({}), "green", range(72, 9), 9, "tutorial_11_step2", false,
         nullptr, "spring"},
        {"532/0 a red pair",
         53,
         2,
         0,
         over({{5, "---RR"}}),
         "green",
         {48, 49},
         2,
         "tutorial_24_step1",
         false,
         nullptr,
         nullptr},
        {"532/2 the window for the undo", 53, 2, 2, over({}), "green", range(0, 79), 79, "tutorial_24_step3",
         false, nullptr, "stepCancel"},
        {"582 the lotus",
         58,
         2,
         0,
         over({}),
         "yellow",
         {48, 56, 57},
         3,
         "tutorial_25_step1",
         true,
         nullptr,
         nullptr,
         true},
        {"632/1 the rainbow's block",
         63,
         2,
         1,
         over({}),
         "green",
         {49},
         1,
         "tutorial_26_step2",
         false,
         nullptr,
         "rainbow"},
        {"912 the many-colour group", 91, 2, 0,
         over({{5, "GGGGGGGGG"}, {6, "GGGGGGGGG"}, {7, "GGGGGGGGG"}, {8, "GGGGGG"}}, "BYRP"), "green",
         join(range(45, 27), range(72, 6)), 33, "tutorial_29_step1", true, nullptr, nullptr},
        {"1512 the moulds",
         151,
         2,
         0,
         over({{4, "---mmm"}}),
         "pink",
         {39, 40, 41},
         3,
         "tutorial_31_step1",
         false,
         nullptr,
         nullptr},
    };
}

class TutorialScriptTest : public TutorialTest {};

// Each row gets a fresh field, is moved on to its sub-step and is then compared with the overlay.
// A failed ASSERT leaves the whole test, so the rows after it do not run; a failed EXPECT lets
// them go on.
TEST_F(TutorialScriptTest, EachRowFramesItsBlocksAndShowsItsTip) {
    for (const Row& r : scriptRows()) {
        SCOPED_TRACE(r.name);
        // The level is put back to 1 before each field is built; the lesson's own level comes in
        // through ask().
        Config::iam->setLevel(1);
        auto f = field(r.rows, r.levelType);
        auto overlay = ask(r.level, r.step);
        ASSERT_TRUE(overlay);
        reach(overlay, r.sub);
        ASSERT_EQ(overlay->langDataStep(), r.sub);
        ASSERT_EQ(TutorialBase::instance, overlay.get());
        std::vector<int32_t> framed = r.framed;
        // Places in the window's list can be turned into cells only once the field stands, so "582
        // the lotus" is translated here and not in the table.
        if (r.positions) {
            const auto window = f->fullFieldMaskForTutorial();
            for (auto& p : framed) p = window.at(static_cast<size_t>(p))->index();
        }
        const std::vector<int32_t> listed(framed.begin(), framed.begin() + static_cast<long>(r.listed));
        EXPECT_EQ(cellsOf(overlay->pointBlock()), listed);
        for (int32_t cell : framed) {
            // Probes a single point, 36 to the right and 38 down from the block's top left corner.
            // Alpha 0 there means that the shade is cut away; the tests below find 153 where it is
            // whole.
            const auto b = f->blockAt(cell)->getBounds(stage.get());
            EXPECT_EQ(shadeAlphaAt(*overlay, b.x + 36, b.y + 38), 0) << "a hole over " << cell;
        }
        EXPECT_FALSE(overlay->emptyMask());
        EXPECT_EQ(static_cast<bool>(overlay->helpArrow()), r.hand);
        // The tip is looked up after two more frames, while the holes and the hand are checked
        // without any.
        frame(2);
        auto tip = std::dynamic_pointer_cast<MenuTips>(overlay->getChildByName("tutorDialog"));
        if (r.tipKey) {
            ASSERT_TRUE(tip);
            EXPECT_EQ(tip->text(), LangData::get(r.tipKey));
        } else {
            EXPECT_FALSE(tip);
        }
        // Only the last event is compared, since the sub-steps passed on the way may have sent
        // their own. A row without an event leaves the list unchecked and does not claim that it
        // is empty.
        if (r.event) {
            ASSERT_FALSE(overlay->sentEvents().empty());
            EXPECT_EQ(overlay->sentEvents().back(), r.event);
        }
        // With no saved booster, value_or("") turns the comparison into a plain mismatch that
        // names the row. Rows that arm nothing are not checked for a booster.
        if (r.armed) {
            ASSERT_TRUE(BoosterManager::activeBooster());
            EXPECT_EQ(BoosterManager::savedBooster().value_or(""), r.armed);
        }
        EXPECT_FALSE(logged("nothing to frame id " + std::to_string(r.level * 10 + r.step) + " sub-step " +
                            std::to_string(r.sub)));
        // The next row uses the same stage, so the overlay is ended, the children are removed and
        // the collected lines are dropped before it starts.
        TutorialBase::abortAny();
        stage->removeChildren(0, -1, true);
        lines.clear();
        restart();
    }
}

TEST_F(TutorialScriptTest, TheDoubleNetRowFramesBothGroupsAndTheNets) {
    // The palette has neither Y nor B, so the yellow group is exactly cells 36 to 40 and the blue
    // one 42 to 44 with 51 and 52 beneath.
    auto f = field(over({{3, "rgprg"}, {4, "YYYYY-BBB"}, {5, "rgprg-BB"}}, "RGP"));
    auto overlay = ask(121, 2);
    ASSERT_TRUE(overlay);
    // The yellow five alone are recorded as blocks, although the holes cover more cells.
    EXPECT_EQ(cellsOf(overlay->pointBlock()), range(36, 5));
    // Holes over the nets and the blue group too: clear over each of them.
    for (int32_t cell : {27, 31, 45, 49, 42, 43, 44, 51, 52}) {
        // Cells 27 and 31 are the ends of the upper row of nets, 45 and 49 those of the lower one;
        // the other five are the blue group.
        const auto r = f->blockAt(cell)->getBounds(stage.get());
        EXPECT_EQ(shadeAlphaAt(*overlay, r.x + 36, r.y + 38), 0) << cell;
    }
    // The hand stands at list position 9: the nets' fifth (a net of row 5).
    EXPECT_TRUE(overlay->helpArrow());
}

TEST_F(TutorialScriptTest, ThirdRedStoneOfAGroupOfSixPicksThatGroup) {
    // Three red groups of six: the third counted stone belongs to the first group when that
    // group lies wholly before any other; with the first group short, the second is framed.
    struct Case {
        std::map<int, std::string> rows;
        std::vector<int32_t> framed;
    };
    // Counting reds from the top, the first case meets 9, 10, 11, and 11 lies in the group 9 to
    // 14. The second meets 9, 10 and then 36, so the group 36 to 41 is framed.
    for (const Case& c : {Case{{{1, "RRRRRR"}, {4, "RRRRRR"}, {7, "RRRRRR"}}, range(9, 6)},
                          Case{{{1, "RR"}, {4, "RRRRRR"}, {7, "RRRRRR"}}, range(36, 6)}}) {
        field(over(c.rows));
        auto overlay = ask(4, 2);
        ASSERT_TRUE(overlay);
        EXPECT_EQ(cellsOf(overlay->pointBlock()), c.framed);
        TutorialBase::abortAny();
        stage->removeChildren(0, -1, true);
        restart();
    }
}

TEST_F(TutorialScriptTest, TheYellowLessonsStopTheRisingRowsAndStartThemAgain) {
    for (const int32_t level : {39, 58}) {
        SCOPED_TRACE(level);
        auto f = field(over({}), "yellow");
        ASSERT_TRUE(f->timer());
        // Checked before the lesson opens, so that the stopped timer below can only be the
        // lesson's doing.
        ASSERT_TRUE(f->timer()->running());
        auto overlay = ask(level, 2);
        ASSERT_TRUE(overlay);
        EXPECT_FALSE(f->timer()->running()) << "the rows stop while the sub-step is shown";
        overlay->closeTutorial();
        // The 20 ms carry the clock safely past the delay between steps. These lessons have
        // nothing after this sub-step, so the overlay must be finished as well.
        advanceMs(TutorialBase::NEXT_STEP_DELAY_MS + 20);
        EXPECT_TRUE(f->timer()->running()) << "and rise again at the next";
        EXPECT_TRUE(overlay->finished());
        stage->removeChildren(0, -1, true);
        restart();
    }
}

// Three scenes follow one another, each on its own field: no cloud, a cloud on the stage, and the
// moves panel of a blue level.
TEST_F(TutorialScriptTest, ACloudOrAMovesPanelIsFramedByACircleOrNothingIsDrawn) {
    // The fifteen blue stones are what sub-step 0 frames; it has to be passed before the sub-step
    // that looks for the cloud.
    field(over({{6, "BBBBB"}, {7, "BBBBB"}, {8, "BBBBB"}}, "RYGP"));
    auto overlay = ask(5, 2);
    ASSERT_TRUE(overlay);
    // No cloud on the stage: the sub-step draws nothing and a touch on a block ends it.
    reach(overlay, 1);
    EXPECT_TRUE(overlay->emptyMask());
    EXPECT_TRUE(logged("[TutorialBase] nothing to frame id 52 sub-step 1"));
    TutorialBase::abortAny();
    stage->removeChildren(0, -1, true);
    restart();

    field(over({{6, "BBBBB"}, {7, "BBBBB"}, {8, "BBBBB"}}, "RYGP"));
    auto cloud = std::make_shared<TuchaInActive>();
    cloud->setPosition(600, 120);
    stage->addChild(cloud);
    // The cloud has to be on the stage and in this static pointer before sub-step 1 opens.
    TuchaMain::tuchka = cloud;
    overlay = ask(5, 2);
    reach(overlay, 1);
    ASSERT_FALSE(overlay->emptyMask());
    ASSERT_TRUE(overlay->activeZone());
    // The zone begins 50 to the left of the cloud's position and 30 above it: 600 - 50 = 550 and
    // 120 - 30 = 90.
    EXPECT_DOUBLE_EQ(overlay->activeZone()->x, 550);
    EXPECT_DOUBLE_EQ(overlay->activeZone()->y, 90);
    EXPECT_EQ(shadeAlphaAt(*overlay, 590, 130), 0) << "the circle's middle";
    EXPECT_EQ(shadeAlphaAt(*overlay, 300, 700), 153);
    // A cloud is no block of the field, so the circle leaves the list of blocks empty.
    EXPECT_TRUE(overlay->pointBlock().empty());
    ASSERT_TRUE(overlay->helpArrow());
    // The hand shares the zone's left edge, 550, and stands 40 below its top: 90 + 40 = 130.
    EXPECT_DOUBLE_EQ(overlay->helpArrow()->x(), 550);
    EXPECT_DOUBLE_EQ(overlay->helpArrow()->y(), 130);
    TutorialBase::abortAny();
    stage->removeChildren(0, -1, true);
    restart();

    // The blue level's moves panel.
    field(over({}), "blue");
    auto panel = std::make_shared<vexel::DisplayGroup>();
    // Placed at (40, 40), the quad reaches to (160, 100), so the point (100, 70) probed below is
    // its middle.
    panel->addChild(std::make_shared<vexel::ColorQuad>(120, 60, 0xFFFFFF));
    panel->setPosition(40, 40);
    stage->addChild(panel);
    PandeMoveLeft::panelMove = panel;
    overlay = ask(8, 2);
    ASSERT_TRUE(overlay);
    EXPECT_EQ(shadeAlphaAt(*overlay, 100, 70), 0);
    EXPECT_EQ(shadeAlphaAt(*overlay, 400, 700), 153);
    frame(2);
    auto tip = std::dynamic_pointer_cast<MenuTips>(overlay->getChildByName("tutorDialog"));
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->text(), LangData::get("tutorial_level_blue_ingame"));
    // The pointer is static and would otherwise keep this panel alive after the test.
    PandeMoveLeft::panelMove.reset();
}

TEST_F(TutorialScriptTest, ARoadPointIsCircledWithTheHandBelowIt) {
    // A road point is shown outside a level, so the in-game flag goes off, and step 1 is asked for
    // instead of the step 2 of the field lessons.
    Config::isIngame = false;
    for (const auto& [level, key, event] : std::vector<std::tuple<int32_t, std::string, std::string>>{
             {2, "tutorial_level_green", ""},
             {3, "tutorial_level_pink", "tutor__3_1_roadpoint__80"},
             {8, "tutorial_level_blue", "tutor__8_1_roadpoint__250"},
             {39, "tutorial_level_yellow", ""}}) {
        SCOPED_TRACE(level);
        auto point = std::make_shared<vexel::DisplayGroup>();
        point->addChild(std::make_shared<vexel::ColorQuad>(60, 40, 0xFFFFFF));
        point->setPosition(300, 500);
        stage->addChild(point);
        auto overlay = ask(level, 1, point);
        ASSERT_TRUE(overlay);
        // The quad covers 300 to 360 across and 500 to 540 down, which puts its middle at (330,
        // 520).
        EXPECT_EQ(shadeAlphaAt(*overlay, 330, 520), 0);
        EXPECT_EQ(shadeAlphaAt(*overlay, 100, 100), 153);
        ASSERT_TRUE(overlay->helpArrow());
        // The hand takes the point's left edge and its lower edge, 500 + 40 = 540, not the middle.
        EXPECT_DOUBLE_EQ(overlay->helpArrow()->x(), 300);
        EXPECT_DOUBLE_EQ(overlay->helpArrow()->y(), 540);
        // The whole list is compared, so a second event fails too, and an empty string in the
        // table means that nothing may be sent.
        EXPECT_EQ(overlay->sentEvents(),
                  event.empty() ? std::vector<std::string>{} : std::vector<std::string>{event});
        frame(2);
        auto tip = std::dynamic_pointer_cast<MenuTips>(overlay->getChildByName("tutorDialog"));
        ASSERT_TRUE(tip);
        EXPECT_EQ(tip->text(), LangData::get(key));
        // No field is built in this loop, so ending the overlay and emptying the stage is all that
        // separates two points.
        TutorialBase::abortAny();
        stage->removeChildren(0, -1, true);
    }
}

}  // namespace
}  // namespace nestora::test
