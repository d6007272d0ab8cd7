// The real client without a social network against the real mob server: it registers the
// device, hands over what it won, and a reinstall on the same device takes that progress back.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/e2e/LevelFile.h"
#include "tests/e2e/LocalServer.h"
#include "tests/e2e/ProgressRun.h"
#include "tests/support/TempDir.h"

namespace {

using nestora::test::LocalServer;
using nestora::test::ProgressRun;
using nestora::test::runScript;
using nestora::test::TempDir;
using nestora::test::wonLevel;

// Every run of a device is later than the one before, as on a real device.
std::string device(const std::string& id, long epoch) {
    return "--device-id " + id + " --epoch " + std::to_string(epoch);
}

// The first run starts the first level behind the preloader; without its data (the content
// has none yet) the map comes back, and the script plays level 1 from a level file and wins it.
std::string winTheFirstLevel(const std::string& levelFile) {
    return "wait-for \"[auth_mob mob_server] ::\" 120000\n"
           "play-level 1 " +
           levelFile +
           "\n"
           "end-level won 1200 3\n"
           "wait-for \"[SHOW DIALOG] win_game\" 20000\n"
           "log-progress\n"
           "deactivate\n";
}
const char* kStart =
    "wait-for \"[auth_mob mob_server] ::\" 120000\n"
    "wait-for \"Preloader remove\" 60000\n"
    "log-progress\n"
    "deactivate\n";

TEST(MobServerSync, TheDeviceRegistersAndAReinstallTakesItsProgressBack) {
    TempDir dir;
    LocalServer server(dir);
    ASSERT_GT(server.port(), 0) << server.log();
    const auto data = dir / "data";

    const ProgressRun first =
        runScript(data, server, winTheFirstLevel(nestora::test::writeBlueLevel(dir / "level.json")),
                  device("e2e-phone-1", 1'700'000'000));
    ASSERT_EQ(first.run.status, 0) << first.run.output << "\n--- server ---\n" << server.log();
    const std::string udid = first.deviceId();
    ASSERT_EQ(udid.size(), 32u) << first.log;
    // Offline, the device registered with the mob server under its id.
    const std::string registration = first.lastLineAfter("[auth_mob mob_server] ::");
    EXPECT_NE(registration.find("\"udid\":\"" + udid + "\""), std::string::npos) << registration;
    EXPECT_TRUE(server.logged("mob: auth_mob of a device (0 stored won levels, 0 on the device)"))
        << server.log();
    const auto won = wonLevel(first.progress(), 1, 1);
    ASSERT_TRUE(won.is_object()) << first.log;
    EXPECT_EQ(won["score"], 1200);
    EXPECT_EQ(won["star"], 3);

    // The next start hands the won level over; the server keeps it.
    const ProgressRun second = runScript(data, server, kStart, device("e2e-phone-1", 1'700'003'600));
    ASSERT_EQ(second.run.status, 0) << second.run.output << "\n--- server ---\n" << server.log();
    EXPECT_EQ(second.deviceId(), udid);
    EXPECT_TRUE(server.logged("mob: auth_mob of a device (0 stored won levels, 1 on the device)"))
        << server.log();

    // A reinstall: the data folder is gone, the device is the same.
    std::filesystem::remove_all(data);
    const ProgressRun reinstalled = runScript(data, server, kStart, device("e2e-phone-1", 1'700'007'200));
    ASSERT_EQ(reinstalled.run.status, 0) << reinstalled.run.output << "\n--- server ---\n" << server.log();
    EXPECT_EQ(reinstalled.deviceId(), udid);
    const auto reply = reinstalled.lastRecordAfter("[Response act= auth_mob");
    ASSERT_TRUE(reply.is_object()) << reinstalled.log;
    ASSERT_TRUE(reply.contains("gc_sync")) << reply.dump();
    EXPECT_TRUE(reply["gc_sync"].contains("server_prog")) << reply.dump();
    EXPECT_TRUE(reinstalled.has("[SYNCH MOB SERVER] WON")) << reinstalled.log;
    const auto restored = reinstalled.progress();
    const auto level = wonLevel(restored, 1, 1);
    ASSERT_TRUE(level.is_object()) << reinstalled.log;
    EXPECT_EQ(level["score"], 1200);
    EXPECT_EQ(level["star"], 3);
    EXPECT_EQ(restored["ts"], 3);

    // Another device from an empty folder gets none of it.
    const ProgressRun stranger =
        runScript(dir / "other", server, kStart, device("e2e-phone-2", 1'700'007'200));
    ASSERT_EQ(stranger.run.status, 0) << stranger.run.output;
    EXPECT_NE(stranger.deviceId(), udid);
    EXPECT_FALSE(stranger.has("[SYNCH MOB SERVER] WON")) << stranger.log;
    EXPECT_TRUE(stranger.progress()["l"].empty()) << stranger.log;
}

// A device with won levels of its own meets a mob-server record that holds more: it is asked,
// the choice holds against a tap on the dim layer and the Back key, and the server's progress
// replaces its own once confirmed.
TEST(MobServerSync, ADeviceBehindTheServerChoosesAndTakesTheServersProgress) {
    TempDir dir;
    LocalServer server(dir);
    ASSERT_GT(server.port(), 0) << server.log();
    const std::string phone = device("e2e-phone-3", 1'700'000'000);
    // Two installs of one device: the second wins one level, the first three.
    const ProgressRun second = runScript(dir / "second", server,
                                         "wait-for \"[auth_mob mob_server] ::\" 120000\n"
                                         "wait-for \"Preloader remove\" 60000\n"
                                         "play-level 20\n"
                                         "end-level won 1200 3\n"
                                         "wait-for \"[SHOW DIALOG] win_game\" 20000\n"
                                         "deactivate\n",
                                         phone);
    ASSERT_EQ(second.run.status, 0) << second.run.output << second.log;
    std::string threeWins =
        "wait-for \"[auth_mob mob_server] ::\" 120000\nwait-for \"Preloader remove\" 60000\n";
    for (int level : {16, 17, 18})
        threeWins +=
            "play-level " + std::to_string(level) +
            "\nend-level won 1500 2\nwait-for \"[SHOW DIALOG] win_game\" 20000\nkey Back\nwait 3000\n";
    threeWins += "deactivate\n";
    const ProgressRun first =
        runScript(dir / "first", server, threeWins, device("e2e-phone-3", 1'700'003'600));
    ASSERT_EQ(first.run.status, 0) << first.run.output << first.log;
    ASSERT_EQ(runScript(dir / "first", server, kStart, device("e2e-phone-3", 1'700'007'200)).run.status, 0);
    ASSERT_TRUE(server.logged("mob: auth_mob of a device (0 stored won levels, 3 on the device)"))
        << server.log();

    const ProgressRun chosen = runScript(dir / "second", server,
                                         "wait-for \"[SHOW DIALOG] menu_choice_synch\" 120000\n"
                                         "wait 1500\n"
                                         "expect-no-name BTN_BLUE\n"
                                         "tap 10 10\n"
                                         "key Back\n"
                                         "wait 1000\n"
                                         "expect-name BTN_SELECT__2\n"
                                         "expect-no-name BTN_BLUE\n"
                                         "tap-name BTN_SELECT__2\n"
                                         "wait 300\n"
                                         "tap-name BTN_BLUE\n"
                                         "wait 2000\n"
                                         "log-progress\n"
                                         "deactivate\n",
                                         device("e2e-phone-3", 1'700'010'800));
    ASSERT_EQ(chosen.run.status, 0) << chosen.run.output << chosen.log;
    EXPECT_TRUE(server.logged("mob: auth_mob of a device (3 stored won levels, 1 on the device)"));
    const auto progress = chosen.progress();
    ASSERT_TRUE(progress.is_object()) << chosen.log;
    EXPECT_EQ(progress["l"].size(), 3u) << progress.dump();
    EXPECT_TRUE(wonLevel(progress, 2, 1).is_object());
    EXPECT_FALSE(wonLevel(progress, 2, 5).is_object()) << "the device's own win was replaced";
    EXPECT_TRUE(chosen.has("[SYNCH MOB SERVER] WON"));
}

}  // namespace
