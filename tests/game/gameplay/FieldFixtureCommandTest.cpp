// The headless field commands: their refusals and the "[field]" line.

#include <gtest/gtest.h>

#include <fstream>

#include "game/gameplay/blocks/BlockFactory.h"
#include "game/mobile/FieldFixture.h"
#include "tests/game/gameplay/GameplayFixture.h"
#include "tests/support/TempDir.h"
#include "vexel/display/Stage.h"

namespace nestora::test {
namespace {

class FieldCommands : public GameplayTest {
protected:
    // The fixture's state and the stage are static and outlive a test in the same process, so both
    // are dropped here, before the base class tears down its own part.
    void TearDown() override {
        FieldFixture::resetForTests();
        Config::vexelStage.reset();
        GameplayTest::TearDown();
    }
};

TEST_F(FieldCommands, TheFixtureRefusesWhatItCannotBuild) {
    TempDir dir;
    std::ofstream(dir / "purple.json") << R"({"type": "purple", "height": 9})";
    std::ofstream(dir / "broken.json") << R"({"type": )";
    std::ofstream(dir / "list.json") << "[1, 2]";
    // At (1 << 20) + 1 = 1048577 bytes this is the smallest file over the limit. Blanks are not a
    // JSON object either, so the expected answer also shows that the size complaint wins over the
    // parse complaint.
    std::ofstream(dir / "huge.json") << std::string((1 << 20) + 1, ' ');

    // This has to run before the flag and the stage are set below, as it expects the refusal given
    // while the assets are still out.
    EXPECT_EQ(FieldFixture::fieldFixture("test"), "the start assets are not in yet");
    AssetLib::isAssetsLoaded = true;
    Config::vexelStage = std::make_shared<vexel::Stage>();
    const std::vector<std::pair<std::string, std::string>> cases = {
        {(dir / "purple.json").string(), "the level type \"purple\" is not one of the game's"},
        {(dir / "broken.json").string(), "is not a JSON object"},
        {(dir / "list.json").string(), "is not a JSON object"},
        {(dir / "huge.json").string(), "is larger than 1 MiB"},
        {(dir / "missing.json").string(), "cannot read the level file"},
    };
    for (const auto& [file, reason] : cases) {
        const std::string answer = FieldFixture::fieldFixture(file);
        // The reason need only be a part of the answer, which may carry more around it, while the
        // log must hold the whole answer behind its prefix.
        EXPECT_NE(answer.find(reason), std::string::npos) << file << ": " << answer;
        EXPECT_TRUE(logged("[field-fixture] " + answer)) << answer;
    }
    // After five refused files there is still nothing to close, so a refusal leaves no half-built
    // field behind.
    EXPECT_EQ(FieldFixture::fieldFixture("close"), "no field is up");
    EXPECT_EQ(FieldFixture::logField(""), "no field is up");
}

TEST_F(FieldCommands, TheFieldLineGivesTheWindowsCodesAndTheMovesOfALimitedLevel) {
    // Two rows are padded to nine, so they land in rows 7 and 8. Cell 65 below is 7 * 9 + 2, the
    // third cell of the first given row.
    auto field = fieldOf(levelOf({"RS.......", "GYBP....."}));
    field->aGameField()[65] =
        BlockFactory::create(nlohmann::json{{"type", "stone"}, {"color", "grey"}, {"multiply", 2}}, 65);
    field->aGameField()[66] =
        BlockFactory::create(nlohmann::json{{"type", "stone"}, {"color", "red"}, {"states", {"grid"}}}, 66);
    const auto line = nlohmann::json::parse(FieldFixture::fieldJson());
    EXPECT_EQ(line["begin"], 0);
    EXPECT_EQ(line["end"], 81);
    EXPECT_EQ(line["realHeight"], 2);
    EXPECT_TRUE(line["moves"].is_null());
    // A stone's code is its colour letter, or the colour and its multiplier as in "GREY2", but the
    // state "grid" takes the place of the red stone's colour.
    EXPECT_EQ(line["cells"][7], (nlohmann::json{"R", "static", "GREY2", "grid", ".", ".", ".", ".", "."}));
    EXPECT_EQ(line["cells"][8], (nlohmann::json{"G", "Y", "B", "P", ".", ".", ".", ".", "."}));
    EXPECT_EQ(line["cells"][0], nlohmann::json(std::vector<std::string>(9, ".")));
    // An empty answer means success, with the line itself going to the log; a refusal comes back
    // as text, as in the test above.
    EXPECT_TRUE(FieldFixture::logField("").empty());
    EXPECT_TRUE(logged("[field] {"));

    resetGameplay();
    nlohmann::json blue = levelOf({"RBGYP...."}, "blue");
    blue["steps"] = 20;
    fieldOf(blue);
    EXPECT_EQ(nlohmann::json::parse(FieldFixture::fieldJson())["moves"], 20);
}

}  // namespace
}  // namespace nestora::test
