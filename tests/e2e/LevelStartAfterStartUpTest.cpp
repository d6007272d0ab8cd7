// A level started at any moment after the start-up's preloader was asked to go begins its
// play: while that preloader still waits, slides out or has gone.

#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "tests/e2e/LocalServer.h"
#include "tests/e2e/ProgressRun.h"
#include "tests/support/TempDir.h"

namespace {

using nestora::test::LocalServer;
using nestora::test::ProgressRun;
using nestora::test::runScript;
using nestora::test::TempDir;

TEST(LevelStartAfterStartUp, PlayBeginsWheneverTheLevelIsStarted) {
    TempDir dir;
    LocalServer server(dir);
    ASSERT_GT(server.port(), 0) << server.log();
    // One first run fetches the content; every start below is a returning player's.
    const ProgressRun first =
        runScript(dir / "first", server, "wait-for \"Preloader remove\" 120000\ndeactivate\n", "");
    ASSERT_EQ(first.run.status, 0) << first.run.output;
    const std::string level = NESTORA_SOURCE_DIR "/content/data/levels/location_1/location-1-level-2.json";
    // The start-up's removal waits 1300 ms and slides out for 800 ms after "Preloader remove";
    // the start dialog's play is pressed about 300 ms after the step. A level whose screen is built
    // only after the slide-out ended, and asked for the cover while it ran, used to wait forever.
    const std::vector<int> delays = {0, 1300, 1600, 1770, 1780, 1790, 2400};
    std::vector<std::future<ProgressRun>> runs;
    for (int delay : delays) {
        const auto data = dir / ("after-" + std::to_string(delay));
        std::filesystem::copy(dir / "first", data, std::filesystem::copy_options::recursive);
        const std::string script = "wait-for \"Preloader remove\" 120000\nwait " + std::to_string(delay) +
                                   "\nplay-level 2 " + level + "\ndeactivate\n";
        runs.push_back(std::async(std::launch::async,
                                  [&server, data, script] { return runScript(data, server, script, ""); }));
    }
    for (size_t i = 0; i < delays.size(); ++i) {
        const ProgressRun r = runs[i].get();
        EXPECT_EQ(r.run.status, 0) << "started " << delays[i] << " ms after the start-up\n" << r.run.output;
        EXPECT_TRUE(r.has("Field.start()")) << "started " << delays[i] << " ms after the start-up";
    }
}

}  // namespace
