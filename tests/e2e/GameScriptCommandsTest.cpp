// The game's own script commands refuse what they cannot do, and the script fails with why.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/ClientRun.h"
#include "tests/support/TempDir.h"

namespace {

using nestora::test::ClientRun;
using nestora::test::runClient;
using nestora::test::TempDir;

TEST(GameScriptCommands, AStepThatCannotBeDoneFailsTheScriptWithTheReason) {
    struct Case {
        std::string step;
        std::string reason;
    };
    // Each runs as the first step, before the start-up has made a player or a level.
    const std::vector<Case> cases = {
        {"end-level tied", "the outcome is won or lost"},
        {"end-level won 10", "the score and the stars are whole numbers"},
        {"end-level won ten 3", "the score and the stars are whole numbers"},
        {"end-level won 10 3 1", "too many arguments"},
        {"end-level lost", "the dialog manager is not up yet"},
        {"buy-booster 1 4", "the pack is 1, 2 or 3"},
        {"buy-booster 1 big", "the pack is 1, 2 or 3"},
        {"buy-booster 1", "there is no player yet"},
        {"log-progress", "there is no player yet"},
    };
    TempDir dir;
    int n = 0;
    for (const auto& c : cases) {
        const auto script = dir / ("step" + std::to_string(n++) + ".txt");
        std::ofstream(script) << c.step << "\n";
        const ClientRun run =
            runClient("--headless --data-dir " + (dir / "data").string() + " --script " + script.string());
        EXPECT_EQ(run.status, 1) << c.step << "\n" << run.output;
        EXPECT_NE(run.output.find("line 1: " + c.step + ": " + c.reason), std::string::npos) << c.step << "\n"
                                                                                             << run.output;
    }
}

}  // namespace
