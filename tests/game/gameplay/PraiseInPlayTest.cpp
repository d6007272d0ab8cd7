// Praise and the flying score of a tapped group on the level screen: the field reports the
// removal to the scoring first, so a rich removal's word takes the popup before its count word.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/gameplay/blocks/Block.h"
#include "game/gui/text/FlyText.h"
#include "game/gui/text/IngamePopupCreater.h"
#include "game/gui/text/PopupText.h"
#include "game/utils/LangData.h"
#include "tests/game/RecordedSounds.h"
#include "tests/game/gameplay/LevelScreenFixture.h"
#include "vexel/events/TouchEvent.h"

namespace nestora::test {
namespace {

class PraiseInPlayTest : public LevelScreenFixture {
protected:
    void SetUp() override {
        LevelScreenFixture::SetUp();
        recorded.install();
    }
    void TearDown() override {
        LevelScreenFixture::TearDown();
        RecordedSounds::uninstall();
    }

    /// A green level of nine rows whose bottom cells, row by row from the bottom left, are a
    /// red group of `size`; the rest a chequer of yellow and blue.
    static nlohmann::json redGroupLevel(int size) {
        nlohmann::json cells = nlohmann::json::array();
        for (int r = 0; r < 9; ++r)
            for (int c = 0; c < 9; ++c) {
                std::string colour = (r + c) % 2 == 0 ? "yellow" : "blue";
                if ((8 - r) * 9 + c < size) colour = "red";
                cells.push_back({{"type", "stone"}, {"color", colour}});
            }
        auto record = levelRecord("green");
        record["fieldData"] = cells;
        return record;
    }
    /// The level started as a player meets it: the curtain gone, the goal notice shown and closed.
    void playUntilReady(const nlohmann::json& record) {
        play(record);
        frame(2);
        send(EngineEvents::REMOVE_PRELOADER);
        for (int i = 0; i < 120 && listed(DisplayManager::MENU_INFORMATION); ++i) frame();
        frame(3);
        ASSERT_FALSE(Field::instance()->stopped());
    }
    /// A tap on the block of a cell of the window (row 8 is the bottom).
    void tapCell(int32_t col, int32_t row) {
        auto field = Field::instance();
        auto block = field->blockAt(field->begin() + row * 9 + col);
        ASSERT_TRUE(block);
        vexel::Touch t;
        t.phase = vexel::TouchPhase::Ended;
        t.target = block;
        vexel::TouchEvent event({t});
        field->touchHandler(block, event);
    }
    bool heard(const std::string& name) const { return recorded.heard(name); }
    std::shared_ptr<FlyText> flyingScore() const {
        auto hud = IngameWindow::gameContainer();
        return hud ? std::dynamic_pointer_cast<FlyText>(hud->getChildByName("score")) : nullptr;
    }

    RecordedSounds recorded;
};

struct GroupCase {
    int size;
    std::string word, voice;  // empty: none
    std::string countVoice;   // the voice of the count word the points word keeps out
};

void PrintTo(const GroupCase& c, std::ostream* os) {
    *os << c.size;
}

class TappedGroup : public PraiseInPlayTest, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(TappedGroup, PraisesByPointsBeforeCountAndFliesItsScoreInItsColour) {
    const GroupCase& c = GetParam();
    playUntilReady(redGroupLevel(c.size));
    tapCell(0, 8);
    auto popup = std::dynamic_pointer_cast<PopupText>(stage->getChildByName(IngamePopupCreater::NAME));
    if (c.word.empty()) {
        EXPECT_FALSE(popup);
    } else {
        ASSERT_TRUE(popup);
        EXPECT_EQ(popup->text(), LangData::get(c.word));
    }
    if (!c.voice.empty()) {
        EXPECT_TRUE(heard(c.voice));
    }
    if (!c.countVoice.empty()) {
        EXPECT_FALSE(heard(c.countVoice)) << "the count word was dropped with its voice";
    }
    auto score = flyingScore();
    ASSERT_TRUE(score);
    EXPECT_EQ(score->score(), static_cast<uint32_t>(c.size * c.size * 10));
    EXPECT_EQ(score->colour(), "RED");
    EXPECT_EQ(score->label()->fontName(), "heavy_red");
}

INSTANTIATE_TEST_SUITE_P(Cases, TappedGroup,
                         ::testing::Values(GroupCase{5, "", "", ""}, GroupCase{14, "SUPER", "superr", ""},
                                           GroupCase{18, "AMAZING", "porazitelno", "kruto"},
                                           GroupCase{20, "BRILLIANT", "izumitilno", "prevoshodno"}),
                         [](const ::testing::TestParamInfo<GroupCase>& p) {
                             return "group" + std::to_string(p.param.size);
                         });

}  // namespace
}  // namespace nestora::test
