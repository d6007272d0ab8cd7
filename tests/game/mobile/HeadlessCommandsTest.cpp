// The game's script command that ends the level being played: the level's own end path (the
// banner, the result dialog, the server's end-of-level call) and the refusals.

#include <gtest/gtest.h>

#include "game/mobile/HeadlessCommands.h"
#include "tests/game/gui/DialogsFixture.h"
#include "vexel/headless/ScriptExtensions.h"

namespace nestora::test {
namespace {

// The command is registered once the dialog fixture is up and the script extensions are cleared
// before that fixture goes down, so no registration is carried into the next test.
class EndLevelCommand : public DialogsFixture {
protected:
    void SetUp() override {
        DialogsFixture::SetUp();
        registerHeadlessCommands();
    }
    void TearDown() override {
        vexel::ScriptExtensions::clear();
        DialogsFixture::TearDown();
    }
    // Returns the handler's reply: empty text means the command was carried out, other text is the
    // refusal. A missing registration also becomes text, so the comparison fails with a readable
    // message instead of a null call.
    static std::string run(const std::string& arguments) {
        const auto* command = vexel::ScriptExtensions::find("end-level");
        if (!command || !command->handler) return "end-level is not registered";
        return command->handler(arguments);
    }
};

// One command argument with the success flag and stars the end-of-level call must carry, and the
// dialog that must follow.
struct Outcome {
    const char* argument;
    int32_t success;
    int32_t stars;
    const char* dialog;
};

// GoogleTest finds this by argument-dependent lookup and prints the argument in failure messages.
void PrintTo(const Outcome& o, std::ostream* os) {
    *os << o.argument;
}

class EndLevelOutcome : public EndLevelCommand, public ::testing::WithParamInterface<Outcome> {};

// The second command comes before any frame has run, so the level must count as ended at once, not
// when the banner closes. The single recorded end call shows that the refused command sent
// nothing.
TEST_P(EndLevelOutcome, RunsTheLevelsOwnEndAndRefusesASecondEnd) {
    const Outcome o = GetParam();
    // The level's data must be in place before the play window for location 1, level 3 is opened.
    Userlevels::setDataLevels(
        {{"1", {{"3", {{"type", "green"}, {"height", 9}, {"starPoints", {300, 200, 100}}}}}}});
    DisplayManager::getInstance().addPlayWindow(1, 3);
    ASSERT_TRUE(DisplayManager::getInstance().playWindow);
    EXPECT_EQ(run(o.argument), "");
    EXPECT_EQ(run(o.argument), "the level is not in play (not begun or ended already)");
    frame(30);  // the banner closes by itself and opens the result dialog
    ASSERT_EQ(endGames.size(), 1u);
    EXPECT_EQ(
        std::make_tuple(endGames[0].location, endGames[0].level, endGames[0].success, endGames[0].stars),
        std::make_tuple(1, 3, o.success, o.stars));
    EXPECT_TRUE(child(o.dialog)) << o.dialog;
}

INSTANTIATE_TEST_SUITE_P(Outcomes, EndLevelOutcome,
                         ::testing::Values(Outcome{"won", 1, 1, "MENU_WON"},
                                           Outcome{"lost", 0, 0, "MENU_LEVEL_FAILED"}),
                         [](const ::testing::TestParamInfo<Outcome>& p) {
                             return std::string(p.param.argument);
                         });

// The refusals are taken from the inside out: bad arguments while a level is open, then no level,
// then no dialog manager. Each stage removes one more thing, so the order of the steps cannot be
// changed.
TEST_F(EndLevelCommand, RefusesAnotherOutcomeAndARunWithoutALevel) {
    DisplayManager::getInstance().addPlayWindow(1, 1);
    EXPECT_EQ(run("draw"), "the outcome is won or lost, not \"draw\"");
    EXPECT_EQ(run("won 3"), "the score and the stars are whole numbers");
    EXPECT_FALSE(DisplayManager::getInstance().playWindow->record()) << "a refused step ends nothing";
    DisplayManager::getInstance().onPlayWindowDestroyed();
    EXPECT_EQ(run("lost"), "no level is being played");
    DisplayManager::resetForTests();
    EXPECT_EQ(run("lost"), "the dialog manager is not up yet");
    EXPECT_TRUE(endGames.empty());
}

}  // namespace
}  // namespace nestora::test
