// A first run of the real client from an empty data folder against a real local server:
// the address list, the content update with the preloader's bar, the log on deactivation.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

#include "tests/e2e/ClientRun.h"
#include "tests/e2e/LocalServer.h"
#include "tests/support/TempDir.h"
#include "vexel/textures/ImageDecoder.h"

namespace {

using nestora::test::TempDir;

using nestora::test::LocalServer;
using nestora::test::readFile;

using nestora::test::ClientRun;
using nestora::test::runClient;

uint32_t rgbAt(const vexel::PixelBuffer& p, int x, int y) {
    const uint8_t* c = p.at(x, y);
    return uint32_t(c[0]) << 16 | uint32_t(c[1]) << 8 | c[2];
}

TEST(FirstRun, DownloadsTheContentBehindThePreloaderAndSavesTheLogOnDeactivation) {
    TempDir dir;
    LocalServer server(dir);
    ASSERT_GT(server.port(), 0) << server.log();
    const auto data = dir / "data";
    const auto shot = dir / "download.png";
    const auto script = dir / "first-run.txt";
    std::ofstream(script) << "wait-for \"Starting update manager, content version 0\" 20000\n"
                             "wait-for \"Downloading updates\" 30000\n"
                             "wait 1100\n"  // the splash leaves a second after the preloader came
                             "shot "
                          << shot.string()
                          << "\n"
                             "wait-for \"content ready, version\" 120000\n"
                             "wait-for \"First lunch assets load in \" 60000\n"
                             "deactivate\n"
                             "activate\n";
    const ClientRun run = runClient("--headless --data-dir " + data.string() + " --server http://127.0.0.1:" +
                                    std::to_string(server.port()) + " --script " + script.string());
    ASSERT_EQ(run.status, 0) << run.output << "\n--- server ---\n" << server.log();

    // The deactivation saved the log into the documents folder; the chain's lines stand in order.
    const std::string saved = readFile(data / "documents" / "NestoraLog.txt");
    const auto at = [&](const std::string& text) { return saved.find(text); };
    ASSERT_NE(at("Vexel created"), std::string::npos) << saved << run.output;
    EXPECT_LT(at("[Platform] = "), at("Vexel created"));
    EXPECT_LT(at("[init url manadger]"), at("Vexel created"));
    EXPECT_LT(at("Vexel created"), at("Starting update manager, content version 0"));
    EXPECT_LT(at("Starting update manager"), at("Downloading updates"));
    EXPECT_LT(at("Downloading updates"), at("content ready, version"));
    EXPECT_EQ(at("content ready, version 0"), std::string::npos) << "no content version was recorded";
    EXPECT_LT(at("content ready, version"), at("Start load assets"));
    EXPECT_LT(at("Start load assets"), at("First lunch assets load in "));
    EXPECT_LT(at("First lunch assets load in "), at("Auth complete"));
    // The start-up group was cached for the next run.
    EXPECT_TRUE(std::filesystem::exists(data / "cache" / "launch_game.bin")) << saved;

    // The content landed in the data folder.
    EXPECT_TRUE(std::filesystem::is_directory(data / "assets")) << saved;
    EXPECT_FALSE(std::filesystem::is_empty(data / "assets"));

    // The picture during the download is the preloader: the title art fills the screen, and
    // the bar lies across its middle below the status text.
    auto pixels = vexel::ImageDecoder::decodeFile(shot);
    ASSERT_TRUE(pixels);
    EXPECT_EQ(pixels->width, 768);
    EXPECT_EQ(pixels->height, 1024);
    const uint32_t corner = rgbAt(*pixels, 5, 5);
    EXPECT_NE(corner, 0x000000u) << "the screen is not covered";
    EXPECT_NE(corner, 0xFFFFFFu) << "the splash still covers the preloader";
    // The gold of the bar at its left end, below the status text.
    const uint32_t gold = rgbAt(*pixels, 140, 960);
    EXPECT_GT(gold >> 16, 0xC0u) << std::hex << gold;
    EXPECT_LT(gold & 0xFF, 0x90u) << std::hex << gold;
}

/// The log lines of a run, as the deactivation at the end of its script saved them.
struct SavedRun {
    ClientRun run;
    std::string log;
    size_t at(const std::string& text) const { return log.find(text); }
};

SavedRun runToTheRootScreen(const TempDir& dir, const LocalServer& server, const std::string& name) {
    const auto data = dir / "data";
    const auto script = dir / (name + ".txt");
    std::ofstream(script) << "wait-for \"GameScreen initiated\" 120000\n"
                             "wait 3000\n"  // the preloader's minimum time and its slide
                             "shot "
                          << (dir / (name + ".png")).string()
                          << "\n"
                             "key Escape\n"
                             "wait-for \"[Key down Back]\" 1000\n"
                             "deactivate\n"
                             "activate\n";
    SavedRun saved;
    saved.run = runClient("--headless --data-dir " + data.string() + " --server http://127.0.0.1:" +
                          std::to_string(server.port()) + " --script " + script.string());
    saved.log = readFile(data / "documents" / "NestoraLog.txt");
    return saved;
}

TEST(FirstRun, ReachesTheRootScreenAndTheNextRunStartsFromWhatIsInstalled) {
    TempDir dir;
    LocalServer server(dir);
    ASSERT_GT(server.port(), 0) << server.log();

    const SavedRun first = runToTheRootScreen(dir, server, "first");
    ASSERT_EQ(first.run.status, 0) << first.run.output << "\n--- server ---\n" << server.log();
    const char* order[] = {"Starting update manager, content version ",
                           "Start load assets",
                           "First lunch assets load in ",
                           "Auth complete",
                           "initiating GameScreen...",
                           "GameScreen initiated",
                           "Preloader remove"};
    for (const char* line : order) ASSERT_NE(first.at(line), std::string::npos) << line << "\n" << first.log;
    for (size_t i = 1; i < std::size(order); ++i)
        EXPECT_LT(first.at(order[i - 1]), first.at(order[i])) << order[i];
    EXPECT_NE(first.at("Downloading updates"), std::string::npos);
    // The first run starts the first level behind the preloader.
    EXPECT_LT(first.at("GameScreen initiated"), first.at("Starting level 1 location 1")) << first.log;
    EXPECT_NE(first.at("PLAY WINDOW LEVEL_INFO CREATE"), std::string::npos) << first.log;

    const SavedRun second = runToTheRootScreen(dir, server, "second");
    ASSERT_EQ(second.run.status, 0) << second.run.output << "\n--- server ---\n" << server.log();
    EXPECT_EQ(second.at("content version 0"), std::string::npos) << "the installed content was forgotten";
    EXPECT_EQ(second.at("Downloading updates"), std::string::npos) << second.log;
    EXPECT_EQ(second.at("Starting level 1 location 1"), std::string::npos)
        << "only the first run is a first run";
    EXPECT_LT(second.at("GameScreen initiated"), second.at("Preloader remove"));
    // The preloader screen was destroyed before the screenshot, and Back then opened the quit dialog.
    EXPECT_NE(second.at("preloaderFinish"), std::string::npos) << second.log;
    EXPECT_LT(second.at("preloaderFinish"), second.at("[Key down Back]"));
    EXPECT_LT(second.at("[Key down Back]"), second.at("[SHOW DIALOG] SHOW_QUIT"));

    // With the preloader gone the title art no longer covers the root screen.
    auto pixels = vexel::ImageDecoder::decodeFile(dir / "second.png");
    ASSERT_TRUE(pixels);
    EXPECT_EQ(rgbAt(*pixels, 5, 5), 0x000000u) << "the preloader still covers the screen";
    EXPECT_EQ(rgbAt(*pixels, 384, 512), 0x000000u);
}

}  // namespace
