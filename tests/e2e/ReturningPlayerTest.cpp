// Runs of the real client on one data folder against a real local server, on the
// virtual clock: the first downloads the content and loses levels, the second starts from
// what is installed and answers the Back key, the third starts two hours later and finds the
// lives that came back while the player was away, and a fourth a minute later gets no more.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/e2e/ClientRun.h"
#include "tests/e2e/LevelFile.h"
#include "tests/e2e/LocalServer.h"
#include "tests/support/TempDir.h"
#include "vexel/services/KeyValueStore.h"
#include "vexel/services/StoreDirectory.h"
#include "vexel/services/StoreValue.h"

namespace {

using nestora::test::ClientRun;
using nestora::test::LocalServer;
using nestora::test::readFile;
using nestora::test::runClient;
using nestora::test::TempDir;

// The virtual clock of the first run; the others start later.
constexpr int64_t kFirstEpoch = 1780000000;
constexpr int64_t kSecondEpoch = kFirstEpoch + 600;
constexpr int64_t kThirdEpoch = kSecondEpoch + 2 * 3600;
// One life comes back per half hour away, up to the cap.
constexpr int64_t kRegenerationSeconds = 1800;
constexpr int kLifeCap = 8;

size_t count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

/// Script lines that play level 1 from `levelFile` (the content has no data for it yet; the
/// first run's own start of level 1 goes back to the map first), end it (`outcome` won or lost)
/// and take its screen down with the Back key on the result dialog.
std::string endTheLevel(const std::string& levelFile, const std::string& outcome) {
    const std::string key = outcome == "won" ? "win_game" : "lose_game";
    const std::string dialog = outcome == "won" ? "MENU_WON" : "MENU_LEVEL_FAILED";
    return "play-level 1 " + levelFile +
           "\n"
           "end-level " +
           outcome +
           "\n"
           "wait-for \"[SHOW DIALOG] " +
           key +
           "\" 5000\n"
           "frames 12\n"
           "expect-name " +
           dialog +
           "\n"
           "key Escape\n"
           "frames 30\n"
           "expect-no-name " +
           dialog + "\n";
}

struct SavedRun {
    ClientRun run;
    std::string log;  // the game's log, as the deactivation at the end saved it
};

SavedRun runWith(const TempDir& dir, const LocalServer& server, const std::string& name, int64_t epoch,
                 const std::string& steps) {
    const auto script = dir / (name + ".txt");
    std::ofstream(script) << steps << "deactivate\n";
    SavedRun r;
    r.run = runClient(
        "--headless --epoch " + std::to_string(epoch) + " --data-dir " + (dir / "data").string() +
        " --server http://127.0.0.1:" + std::to_string(server.port()) + " --script " + script.string());
    r.log = readFile(dir / "data" / "documents" / "NestoraLog.txt");
    return r;
}

/// The player record the game keeps in its project store, or nothing.
std::optional<nlohmann::json> storedPlayer(const std::filesystem::path& data) {
    const auto file = data / "stores" / (vexel::StoreDirectory::fileNameFor("vintor") + ".json");
    if (!std::filesystem::exists(file)) return std::nullopt;
    vexel::KeyValueStore store("vintor", file);
    const auto value = store.get("dataUser");
    if (!value) return std::nullopt;
    const auto bytes = vexel::StoreValue::asBytes(*value);
    if (!bytes) return std::nullopt;
    auto record = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
    if (record.is_discarded() || !record.is_object()) return std::nullopt;
    return record;
}

TEST(ReturningPlayer, StartsFromTheInstalledContentAnswersBackAndRegainsLivesWhileAway) {
    TempDir dir;
    LocalServer server(dir);
    ASSERT_GT(server.port(), 0) << server.log();
    const auto data = dir / "data";
    const std::string level = nestora::test::writeBlueLevel(dir / "level.json");

    // First run: the content comes down, level 1 starts behind the preloader, goes back to the
    // map for want of data and is played from the level file and won (a device without a won
    // level is a new player to the mob server, who starts afresh), then three losses.
    const SavedRun first =
        runWith(dir, server, "first", kFirstEpoch,
                "wait-for \"GameScreen initiated\" 120000\n" + endTheLevel(level, "won") +
                    endTheLevel(level, "lost") + endTheLevel(level, "lost") + endTheLevel(level, "lost"));
    ASSERT_EQ(first.run.status, 0) << first.run.output << "\n--- server ---\n" << server.log();
    EXPECT_NE(first.log.find("Downloading updates"), std::string::npos) << first.log;
    EXPECT_NE(first.log.find("Write launch_game cache"), std::string::npos) << first.log;
    EXPECT_EQ(count(first.log, "[SHOW DIALOG] win_game"), 1u) << first.log;
    EXPECT_EQ(count(first.log, "[SHOW DIALOG] lose_game"), 3u) << first.log;
    const auto afterFirst = storedPlayer(data);
    ASSERT_TRUE(afterFirst) << "no \"dataUser\" in the project store\n" << first.log;
    EXPECT_EQ(afterFirst->value("_life", -1), kLifeCap - 3) << afterFirst->dump();
    const int64_t countdownStart = afterFirst->value("life_time", int64_t{0});
    EXPECT_GE(countdownStart, kFirstEpoch) << "the countdown started with the first loss";
    EXPECT_LT(countdownStart, kSecondEpoch);

    // Second run: nothing to download, the start-up group comes from its cache file, the Back
    // key opens the quit dialog and closes it again; two more losses.
    const SavedRun second = runWith(dir, server, "second", kSecondEpoch,
                                    "wait-for \"GameScreen initiated\" 120000\n"
                                    "wait-for \"Preloader remove\" 10000\n"
                                    "wait 3000\n"
                                    "expect-no-name PlayWindow\n"
                                    "key Escape\n"
                                    "wait-for \"[SHOW DIALOG] SHOW_QUIT\" 1000\n"
                                    "frames 12\n"
                                    "expect-name MENU_QUIT\n"
                                    "key Escape\n"
                                    "frames 30\n"
                                    "expect-no-name MENU_QUIT\n" +
                                        endTheLevel(level, "lost") + endTheLevel(level, "lost"));
    ASSERT_EQ(second.run.status, 0) << second.run.output << "\n--- server ---\n" << server.log();
    EXPECT_EQ(second.log.find("Downloading updates"), std::string::npos) << second.log;
    EXPECT_NE(second.log.find("Read launch_game cache"), std::string::npos) << second.log;
    EXPECT_EQ(second.log.find("Write launch_game cache"), std::string::npos)
        << "the start-up group came down again";
    EXPECT_EQ(count(second.log, "[Key down Back]"), 4u)
        << "two for the quit dialog, two for the failed levels";
    EXPECT_EQ(count(second.log, "[SHOW DIALOG] SHOW_QUIT"), 1u) << "the second Back closed the dialog\n"
                                                                << second.log;
    const auto afterSecond = storedPlayer(data);
    ASSERT_TRUE(afterSecond);
    const int livesLeft = afterSecond->value("_life", -1);
    EXPECT_EQ(livesLeft, kLifeCap - 5) << "ten minutes away give no life back\n"
                                       << afterSecond->dump() << second.log;
    EXPECT_EQ(afterSecond->value("life_time", int64_t{0}), countdownStart) << "the countdown runs on";

    // Third run, two hours later: a life for each half hour since the countdown started.
    const SavedRun third = runWith(dir, server, "third", kThirdEpoch,
                                   "wait-for \"GameScreen initiated\" 120000\n"
                                   "wait-for \"Preloader remove\" 10000\n");
    ASSERT_EQ(third.run.status, 0) << third.run.output << "\n--- server ---\n" << server.log();
    const auto afterThird = storedPlayer(data);
    ASSERT_TRUE(afterThird);
    const int64_t away = kThirdEpoch - countdownStart;
    const int expected =
        static_cast<int>(std::min<int64_t>(kLifeCap, livesLeft + away / kRegenerationSeconds));
    ASSERT_LT(expected, kLifeCap) << "the runs must leave the lives below the cap to show the count";
    EXPECT_EQ(afterThird->value("_life", -1), expected) << afterThird->dump() << "\n" << third.log;

    // A minute later the same lives are not given a second time.
    const SavedRun fourth = runWith(dir, server, "fourth", kThirdEpoch + 60,
                                    "wait-for \"GameScreen initiated\" 120000\n"
                                    "wait-for \"Preloader remove\" 10000\n");
    ASSERT_EQ(fourth.run.status, 0) << fourth.run.output << "\n--- server ---\n" << server.log();
    const auto afterFourth = storedPlayer(data);
    ASSERT_TRUE(afterFourth);
    EXPECT_EQ(afterFourth->value("_life", -1), expected) << afterFourth->dump();
}

}  // namespace
