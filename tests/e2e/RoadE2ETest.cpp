// The main road as a player meets it, played by the scripts kept in tests/e2e/scripts against
// a local server: the tutorials' hands and tips, the field's size on level 9 whatever came
// first, a window grown and shrunk against fresh runs at those sizes, and an alert raised
// over the preloader, and a level left by closing the window or by the process dying.

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tests/e2e/Bounds.h"
#include "tests/e2e/KeptScript.h"
#include "tests/e2e/PictureCompare.h"
#include "tests/e2e/ProgressRun.h"
#include "tests/support/TempDir.h"
#include "vexel/textures/ImageDecoder.h"

namespace {

namespace fs = std::filesystem;
using nestora::test::boundsIn;
using nestora::test::brightened;
using nestora::test::ChildProcess;
using nestora::test::ClientRun;
using nestora::test::differing;
using nestora::test::keptScript;
using nestora::test::LocalServer;
using nestora::test::overlap;
using nestora::test::readFile;
using nestora::test::runClient;
using nestora::test::TempDir;

/// A kept script with its picture folder filled in, written beside the run's data.
fs::path scriptFor(const std::string& name, const fs::path& out) {
    const fs::path written = out / name;
    std::ofstream(written) << keptScript(name, {{"@OUT@", out.string()}});
    return written;
}

class RoadE2E : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_GT(server.port(), 0) << server.log(); }
    /// Runs a kept script as the player of `data` in a window of `size`, with more client `options`.
    ClientRun play(const std::string& script, const std::string& size, const fs::path& data,
                   const std::string& options = {}) {
        return runClient("--headless --seed 5 --size " + size + " --data-dir " + data.string() +
                         " --server http://127.0.0.1:" + std::to_string(server.port()) + " --script " +
                         scriptFor(script, dir.path()).string() + " " + options);
    }
    std::string logOf(const fs::path& data) const { return readFile(data / "documents" / "NestoraLog.txt"); }
    fs::path shot(const char* name) const { return dir / name; }

    TempDir dir;
    LocalServer server{dir};
};

TEST_F(RoadE2E, TutorialsShowTheirHandsAndTipsAndLevel9KeepsItsBlockSize) {
    const fs::path data = dir / "player";
    const ClientRun first = play("road-first-levels.txt", "768x1024", data);
    ASSERT_EQ(first.status, 0) << first.output << "\n" << logOf(data);
    const std::string log = logOf(data);
    EXPECT_EQ(log.find("no layout LEFT_HAND"), std::string::npos) << "the map's hand has its layout";
    // Level 3's tip stands off the field, over no nestling.
    const auto lesson = log.find("SHOW TUTOR id_mask = 32");
    ASSERT_NE(lesson, std::string::npos);
    const auto tip = log.find("[TutorialBase] tip", lesson);
    ASSERT_NE(tip, std::string::npos);
    EXPECT_NE(log.find("off the play area", tip), std::string::npos) << log.substr(tip, 120);
    EXPECT_LT(log.find("off the play area", tip), log.find('\n', tip));

    const ClientRun second = play("road-level9-first.txt", "768x1024", data);
    ASSERT_EQ(second.status, 0) << second.output;
    for (const char* picture : {"level1-tutorial.png", "map-tutorial.png", "level3-tutorial.png",
                                "level9-after-level1.png", "level9-first.png"})
        EXPECT_TRUE(fs::exists(shot(picture))) << picture;
    // The start dialog's network marker stands below the map's lives and coins bar: the dim
    // darkens the bar's rows and nothing is drawn brighter over them (the marker over the bar
    // brightened a quarter of them).
    EXPECT_LT(brightened(shot("fresh-portrait.png"), shot("start-dialog.png"), 0, 100), 0.01);
    // The same board and the same lesson at the same size: below the score panel and above the
    // booster strip, the two pictures agree.
    EXPECT_LT(differing(shot("level9-after-level1.png"), shot("level9-first.png"), 150, 900), 0.03);
}

TEST_F(RoadE2E, AWindowGrownAndShrunkDrawsWhatAFreshRunAtThatSizeDraws) {
    const fs::path data = dir / "player";
    const fs::path install = dir / "install.txt";
    std::ofstream(install) << "wait-for \"Preloader remove\" 60000\nwait-for \"Field.start()\" 60000\n"
                              "wait 2000\nplay-level 1\nend-level won\nwait 3000\ndeactivate\n";
    const fs::path fresh = dir / "fresh.txt";
    std::ofstream(fresh) << "wait-for \"Preloader remove\" 60000\nwait 6000\nshot "
                         << shot("portrait.png").string() << "\ndeactivate\n";
    const std::string common = "--headless --size 768x1024 --data-dir " + data.string() +
                               " --server http://127.0.0.1:" + std::to_string(server.port()) + " --script ";
    ASSERT_EQ(runClient(common + install.string()).status, 0) << "the player's first session";
    ASSERT_EQ(runClient(common + fresh.string()).status, 0) << "a fresh run at 768 x 1024";
    const ClientRun run = play("road-resize.txt", "1280x720", data);
    ASSERT_EQ(run.status, 0) << run.output << "\n" << logOf(data);
    // The current point's glow and the map's animals (a bird, the lizard and its frog) move at
    // their own phase in each run (under the sanitizers up to 3.9 % was seen): up to 5 % may
    // differ; the rows a grown window lost were 30 %.
    for (const char* grown : {"grown.png", "grown-again.png"})
        EXPECT_LT(differing(shot(grown), shot("portrait.png")), 0.05) << grown;
    EXPECT_LT(differing(shot("shrunk.png"), shot("fresh-landscape.png")), 0.05);
}

TEST_F(RoadE2E, TheCloudLessonsFirstTipLeavesTheCloudItSpeaksOfInSight) {
    // "Big groups charge the cloud": the tip once stood over the cloud in both windows.
    for (const std::string size : {"720x1280", "768x1024"}) {
        SCOPED_TRACE(size);
        const fs::path data = dir / ("player-" + size);
        // A device of its own: the mob server would hand the first run's progress to the second.
        const ClientRun run = play("road-cloud-lesson.txt", size, data, "--device-id cloud-lesson-" + size);
        ASSERT_EQ(run.status, 0) << run.output << "\n" << logOf(data);
        const auto bounds = boundsIn(logOf(data));
        for (const char* name : {"tutorDialog", "TUCHA_RAINBOW", "TEXT_TUCHA"})
            ASSERT_TRUE(bounds.count(name)) << name << "\n" << logOf(data);
        for (const char* cloud : {"TUCHA_RAINBOW", "TEXT_TUCHA"})
            EXPECT_FALSE(overlap(bounds.at("tutorDialog"), bounds.at(cloud)))
                << "the tip " << bounds.at("tutorDialog") << " over " << cloud << " " << bounds.at(cloud);
    }
}

/// Lives of the player of `data` at a new start, as its progress record holds them.
int livesAtStart(const fs::path& data, const LocalServer& server, const std::string& device) {
    const auto back = nestora::test::runScript(
        data, server, "wait-for \"Preloader remove\" 60000\nwait 2000\nlog-progress\ndeactivate\n",
        "--device-id " + device);
    EXPECT_EQ(back.run.status, 0) << back.run.output;
    return back.progress().value("lf", -1);
}

const char* const kIntoLevel5 =
    "wait-for \"Preloader remove\" 60000\nwait-for \"Field.start()\" 60000\nwait 2000\n"
    "debug-open-level 5\nwait 1000\nplay-level 5\nlog-progress\n";

TEST_F(RoadE2E, ClosingTheWindowInALevelKeepsItsLifeAKilledRunPaysIt) {
    // Two new players, each on a device of its own. The window closed by the player: the quit
    // event ends the run, the life stays.
    const fs::path closed = dir / "closed";
    auto run = nestora::test::runScript(closed, server, std::string(kIntoLevel5) + "close-window\n",
                                        "--device-id road-closed");
    ASSERT_EQ(run.run.status, 0) << run.run.output;
    // No deactivation saved the game's log: the headless run's own copy holds it.
    run.log = readFile(closed / "documents" / "HeadlessLog.txt");
    ASSERT_TRUE(run.has("[GAME EXIT] closed during a level")) << run.log;
    const int full = run.progress().value("lf", -1);
    ASSERT_GT(full, 1);
    EXPECT_EQ(livesAtStart(closed, server, "road-closed"), full);

    // The process killed in the level: the reserve on disk charges the life at the next start.
    const fs::path killed = dir / "killed";
    const fs::path script = dir / "killed.txt";
    std::ofstream(script) << kIntoLevel5 << "wait-for \"never logged\" 600000\n";
    {
        ChildProcess client(NESTORA_CLIENT,
                            {"--headless", "--data-dir", killed.string(), "--server",
                             "http://127.0.0.1:" + std::to_string(server.port()), "--device-id",
                             "road-killed", "--script", script.string()},
                            ChildProcess::Options{{}, dir / "killed-output.txt"});
        ASSERT_GT(client.pid(), 0);
        const fs::path log = killed / "documents" / "HeadlessLog.txt";
        // Bounded only against a client that never gets there; the machine's speed decides nothing.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(5);
        while (readFile(log).find("[progress]") == std::string::npos && client.running() &&
               !client.hasExited() && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ASSERT_NE(readFile(log).find("[progress]"), std::string::npos) << readFile(dir / "killed-output.txt");
        kill(client.pid(), SIGKILL);
        client.wait();
    }
    EXPECT_EQ(livesAtStart(killed, server, "road-killed"), full - 1);
}

TEST_F(RoadE2E, AnAlertOverThePreloaderIsOnTopAndTakesBack) {
    // No update server answers: the content update's alert comes while the preloader is up.
    const fs::path data = dir / "offline";
    const fs::path script = dir / "alert.txt";
    std::ofstream(script) << "wait-for Ошибка 30000\nwait 500\nshot " << shot("alert.png").string()
                          << "\nkey Back\nwait 500\ndeactivate\n";
    const ClientRun run = runClient("--headless --data-dir " + data.string() +
                                    " --server http://127.0.0.1:9 --script " + script.string());
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string log = logOf(data);
    EXPECT_NE(log.find("Alert answered: button 0"), std::string::npos) << log;
    // The alert's dark panel stands in the middle of the picture, over the preloader's title.
    auto picture = vexel::ImageDecoder::decodeFile(shot("alert.png"));
    ASSERT_TRUE(picture);
    const uint8_t* middle = picture->at(picture->width / 2, picture->height / 2 + 40);
    EXPECT_LT(middle[0] + middle[1] + middle[2], 200)
        << int(middle[0]) << "," << int(middle[1]) << "," << int(middle[2]);
}

}  // namespace
