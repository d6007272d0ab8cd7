// The real client with none of the test options: its device id, the alert that waits on screen
// when the update server is down, a pack download that stops halfway, and a killed test.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/ClientRun.h"
#include "tests/e2e/LevelFile.h"
#include "tests/e2e/LocalServer.h"
#include "tests/support/TempDir.h"
#include "vexel/textures/ImageDecoder.h"

namespace {

using nestora::test::ClientRun;
using nestora::test::readFile;
using nestora::test::runClient;
using nestora::test::TempDir;

// A port nothing listens on: the update server is down.
constexpr const char* kNoServer = "http://127.0.0.1:9";

// Runs the client on a fresh data folder until it has its device id; returns that id.
std::string deviceIdOfFreshInstall(const TempDir& dir, const std::string& name,
                                   const std::string& machineIdFile) {
    const auto data = dir / name;
    const auto script = dir / (name + ".txt");
    std::ofstream(script) << "wait-for \"UDID(hashed)\" 20000\ndeactivate\n";
    if (machineIdFile.empty())
        unsetenv("NESTORA_MACHINE_ID_FILE");
    else
        setenv("NESTORA_MACHINE_ID_FILE", machineIdFile.c_str(), 1);
    const ClientRun run = runClient("--headless --data-dir " + data.string() + " --server " + kNoServer +
                                    " --script " + script.string());
    unsetenv("NESTORA_MACHINE_ID_FILE");
    EXPECT_EQ(run.status, 0) << run.output;
    std::smatch m;
    const std::string log = readFile(data / "documents" / "NestoraLog.txt");
    static const std::regex udid("UDID\\(hashed\\): ([0-9a-f]{32})");
    EXPECT_TRUE(std::regex_search(log, m, udid)) << log;
    return m.size() > 1 ? m[1].str() : std::string();
}

TEST(RunningGame, OneMachineGivesEveryFreshInstallOneDeviceIdAndAnotherMachineAnother) {
    TempDir dir;
    const auto machineA = dir / "machine-a";
    const auto machineB = dir / "machine-b";
    std::ofstream(machineA) << "5a0c1e2d3f4b5a6978879695a4b3c2d1\n";
    std::ofstream(machineB) << "0f1e2d3c4b5a69788796a5b4c3d2e1f0\n";

    const std::string first = deviceIdOfFreshInstall(dir, "a1", machineA.string());
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(deviceIdOfFreshInstall(dir, "a2", machineA.string()), first) << "a reinstall keeps the id";
    EXPECT_NE(deviceIdOfFreshInstall(dir, "b1", machineB.string()), first);
    // This machine's own id, read from the system.
    const std::string here = deviceIdOfFreshInstall(dir, "h1", "");
    EXPECT_EQ(deviceIdOfFreshInstall(dir, "h2", ""), here);
    EXPECT_NE(here, first);
}

TEST(RunningGame, WithTheUpdateServerDownTheAlertWaitsOnScreenForThePlayer) {
    TempDir dir;
    const auto data = dir / "data";
    const auto script = dir / "down.txt";
    const auto shot = dir / "alert.png";
    std::ofstream(script) << "wait-for \"Connection Error\" 30000\n"
                             "wait 5000\n"  // nobody answers for five seconds
                             "shot "
                          << shot.string()
                          << "\n"
                             "expect-name alertButton0\n"
                             "tap-name alertButton0\n"
                             "wait-for \"Alert answered: button 0\" 2000\n"
                             "wait 1000\n"
                             "deactivate\n";
    const ClientRun run = runClient("--headless --data-dir " + data.string() + " --server " + kNoServer +
                                    " --script " + script.string());
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string log = readFile(data / "documents" / "NestoraLog.txt");

    // Before the answer "update.php" was asked once; the press asked it once more.
    const std::string answered = "Alert answered: button 0";
    ASSERT_NE(log.find(answered), std::string::npos) << log;
    const auto asks = [](const std::string& text) {
        int n = 0;
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);)
            n += line.find("UpdateLoader request ") != std::string::npos &&
                 line.find("update.php") != std::string::npos;
        return n;
    };
    const std::string before = log.substr(0, log.find(answered));
    EXPECT_EQ(asks(before), 1) << before;
    EXPECT_EQ(asks(log.substr(log.find(answered))), 1) << log;

    // The alert's panel stands in the middle of the dimmed screen.
    auto pixels = vexel::ImageDecoder::decodeFile(shot);
    ASSERT_TRUE(pixels);
    const uint8_t* panel = pixels->at(pixels->width / 2 - 200, pixels->height / 2);
    EXPECT_LT(panel[0], 0x40);
    EXPECT_LT(panel[1], 0x40);
    EXPECT_LT(panel[2], 0x50);
}

// A content server that closes what passes three connections from one address (a loaded
// server over its limit does that): the first start still gets every pack and starts, with no
// alert. The client opens a bounded number of connections and sends a download again when its
// connection was closed unanswered.
TEST(RunningGame, AFirstStartGetsItsContentFromAServerThatClosesConnectionsOverItsLimit) {
    TempDir dir;
    nestora::test::LocalServer server(dir, R"({"connections_per_address": 3})");
    ASSERT_GT(server.port(), 0) << server.log();
    const auto data = dir / "data";
    const auto script = dir / "start.txt";
    std::ofstream(script) << "wait-for \"Preloader remove\" 120000\ndeactivate\n";
    const ClientRun run = runClient("--headless --data-dir " + data.string() + " --server http://127.0.0.1:" +
                                    std::to_string(server.port()) + " --script " + script.string());
    const std::string log = readFile(data / "documents" / "NestoraLog.txt");
    ASSERT_EQ(run.status, 0) << run.output << "\n" << log << "\n--- server ---\n" << server.log();
    EXPECT_EQ(log.find("Connection Error"), std::string::npos) << log;
    EXPECT_EQ(log.find("Error="), std::string::npos) << log;
}

TEST(RunningGame, ADeactivationWithALifeMissingSchedulesTheRemindersAndAnActivationCancelsThem) {
    TempDir dir;
    nestora::test::LocalServer server(dir);
    ASSERT_GT(server.port(), 0) << server.log();
    const auto data = dir / "data";
    const auto lose = dir / "lose.txt";
    const auto back = dir / "back.txt";
    // The first run plays level 1 (from a level file: the content has no data for it yet):
    // losing it costs a life.
    const std::string level = nestora::test::writeBlueLevel(dir / "level.json");
    std::ofstream(lose) << "wait-for \"GameScreen initiated\" 120000\nplay-level 1 " << level
                        << "\nend-level lost\nwait 3000\ndeactivate\n";
    std::ofstream(back)
        << "wait-for \"GameScreen initiated\" 120000\nwait 3000\ndeactivate\nactivate\nwait 500\n";
    const std::string common = "--headless --data-dir " + data.string() +
                               " --server http://127.0.0.1:" + std::to_string(server.port()) + " --script ";
    const auto schedule = [&] {
        const auto stored =
            nlohmann::json::parse(readFile(data / "stores" / "as%2Fnotifications.json"), nullptr, false);
        return stored.is_object() ? stored.value("localNotifications", nlohmann::json::array())
                                  : nlohmann::json::array();
    };
    const ClientRun first = runClient(common + lose.string());
    ASSERT_EQ(first.status, 0) << first.output << "\n--- server ---\n" << server.log();
    const auto recorded = schedule();
    ASSERT_EQ(recorded.size(), 3u) << recorded.dump();
    std::vector<int> ids;
    for (const auto& n : recorded) ids.push_back(n.value("id", 0));
    EXPECT_EQ(ids, (std::vector<int>{100, 110, 130}));
    for (const auto& n : recorded) {
        EXPECT_EQ(n.value("title", ""), "Нестора") << "the game's name, not its text key";
        EXPECT_EQ(n.value("text", "").find("localpush"), std::string::npos) << n.dump();
    }
    const ClientRun second = runClient(common + back.string());
    ASSERT_EQ(second.status, 0) << second.output;
    EXPECT_TRUE(schedule().empty()) << schedule().dump();
}

// Runs an installed game in a window of `size` to the quit question on the map; `then` follows.
ClientRun runToTheQuitQuestion(const TempDir& dir, const nestora::test::LocalServer& server,
                               const std::string& name, const std::string& size, const std::string& then) {
    const auto data = dir / name;
    const auto install = dir / (name + "-install.txt");
    const auto script = dir / (name + ".txt");
    std::ofstream(install) << "wait-for \"GameScreen initiated\" 120000\nwait 3000\ndeactivate\n";
    std::ofstream(script) << "wait-for \"GameScreen initiated\" 120000\n"
                             "wait 3000\n"
                             "key Escape\n"
                             "wait-for \"[SHOW DIALOG] SHOW_QUIT\" 2000\n"
                             "wait 2000\n"
                          << then << "deactivate\n";
    const std::string common = "--headless --size " + size + " --data-dir " + data.string() +
                               " --server http://127.0.0.1:" + std::to_string(server.port()) + " --script ";
    // The first run plays the first level; the second comes to the map, where Back asks to quit.
    const ClientRun first = runClient(common + install.string());
    if (first.status != 0) return first;
    return runClient(common + script.string());
}

TEST(RunningGame, ALandscapeWindowPlaysLandscapeAndAResizeGivesThePictureOfAFreshRunAtThatSize) {
    TempDir dir;
    nestora::test::LocalServer server(dir);
    ASSERT_GT(server.port(), 0) << server.log();
    const auto resized = dir / "resized.png";
    const auto fresh = dir / "fresh.png";
    const ClientRun run = runToTheQuitQuestion(dir, server, "wide", "1280x720",
                                               "resize 1000 640\nwait 500\nshot " + resized.string() + "\n");
    ASSERT_EQ(run.status, 0) << run.output << "\n--- server ---\n" << server.log();
    const std::string log = readFile(dir / "wide" / "documents" / "NestoraLog.txt");
    EXPECT_NE(log.find("Config stage width/height 1280 720"), std::string::npos) << log;
    EXPECT_NE(log.find("Config orientation landscape"), std::string::npos) << log;

    const ClientRun other =
        runToTheQuitQuestion(dir, server, "fresh", "1000x640", "shot " + fresh.string() + "\n");
    ASSERT_EQ(other.status, 0) << other.output;
    auto a = vexel::ImageDecoder::decodeFile(resized);
    auto b = vexel::ImageDecoder::decodeFile(fresh);
    ASSERT_TRUE(a && b);
    ASSERT_EQ(a->width, 1000);
    ASSERT_EQ(a->height, 640);
    ASSERT_EQ(b->width, a->width);
    ASSERT_EQ(b->height, a->height);
    int differ = 0, lit = 0;
    for (int y = 0; y < a->height; ++y)
        for (int x = 0; x < a->width; ++x) {
            const uint8_t* p = a->at(x, y);
            const uint8_t* q = b->at(x, y);
            lit += p[0] + p[1] + p[2] > 60;
            differ += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 24;
        }
    EXPECT_GT(lit, a->width * a->height / 50) << "the quit question is on the picture";
    // The map's current point glows and sparkles, the quit dialog's buttons wobble and the
    // player's photo shows a face of its own, and two programs reach them at different phases of
    // that play: up to 4 % may differ, far less than any layout or zoom change moves (a dialog
    // kept at the old window's scale moved 127,000 pixels, 20 %).
    EXPECT_LT(differ, a->width * a->height / 25) << differ << " pixels differ";
}

}  // namespace

namespace {

// An update server that offers one pack, sends its first kilobyte and then nothing more, with the
// connection left open (a server that hangs mid-transfer). The address list is missing, so the
// client keeps its built-in tables, which point at this server.
class StallingUpdateServer {
public:
    StallingUpdateServer() {
        server_.Get("/assets/mobile_assets/update.php", [](const httplib::Request& req,
                                                           httplib::Response& res) {
            const nlohmann::json reply = req.has_param("fileList")
                                             ? nlohmann::json{{"2_1", "textures/stalled.zip"}}
                                             : nlohmann::json{{"contentVersion", 2}, {"validAppVersion", ""}};
            res.set_content(reply.dump(), "application/json");
        });
        server_.Get("/assets/mobile_assets/web/.*", [this](const httplib::Request&, httplib::Response& res) {
            ++packRequests_;
            res.set_content_provider(100'000, "application/zip",
                                     [this](size_t offset, size_t, httplib::DataSink& sink) {
                                         if (offset == 0) sink.write(std::string(1000, 'P').data(), 1000);
                                         while (!stopping_)
                                             std::this_thread::sleep_for(std::chrono::milliseconds(20));
                                         return false;
                                     });
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~StallingUpdateServer() {
        stopping_ = true;
        server_.stop();
        thread_.join();
    }
    int port() const { return port_; }
    int packRequests() const { return packRequests_; }

private:
    httplib::Server server_;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    std::atomic<int> packRequests_{0};
    int port_ = 0;
};

}  // namespace

// The stall rule of the content update seen through a headless script: the pack that stopped
// sending is given up after the stall time of game time (the script does not sit out the
// transfer's own time-out frame by frame), and the first run's connection alert comes up.
TEST(RunningGame, APackDownloadThatStopsSendingIsGivenUpAndTheAlertComes) {
    StallingUpdateServer server;
    ASSERT_GT(server.port(), 0);
    TempDir dir;
    const auto data = dir / "data";
    const auto script = dir / "stall.txt";
    std::ofstream(script) << "wait-for \"Downloading updates\" 30000\n"
                             "wait-for \"UpdateLoader no data for 20000 ms, given up\" 40000\n"
                             "wait-for \"Connection Error\" 2000\n"
                             "wait 500\n"
                             "expect-name alertButton0\n"
                             "deactivate\n";
    const ClientRun run = runClient("--headless --data-dir " + data.string() + " --server http://127.0.0.1:" +
                                    std::to_string(server.port()) + " --script " + script.string());
    const std::string log = readFile(data / "documents" / "NestoraLog.txt");
    ASSERT_EQ(run.status, 0) << run.output << "\n" << log;
    EXPECT_NE(log.find("Error=Stalled"), std::string::npos) << log;
    EXPECT_EQ(server.packRequests(), 1) << "given up once, not sent again before the player answers";
    EXPECT_FALSE(std::filesystem::exists(data / "assets" / "textures" / "stalled.zip"))
        << "a pack cut short is not kept as if whole";
}

namespace {

// The processes whose command line holds `text` (a zombie has none and is not counted).
std::vector<std::string> processesMentioning(const std::string& text) {
    std::vector<std::string> found;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
        const std::string pid = entry.path().filename().string();
        if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
        std::string line = readFile(entry.path() / "cmdline");
        for (char& c : line)
            if (c == '\0') c = ' ';
        if (line.find(text) != std::string::npos) found.push_back(pid + ": " + line);
    }
    return found;
}

// Polls until `done` holds, for at most `limitSeconds` (a bound, not a wait: it returns as soon
// as `done` holds).
template <class Done>
bool pollUntil(Done done, int limitSeconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limitSeconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

}  // namespace

// A test that CTest kills at its time-out (here: a copy of this test process, killed outright
// while its server and client run) leaves neither of them behind, holding memory.
TEST(RunningGame, AKilledTestLeavesNoServerOrClientRunning) {
    TempDir dir;
    const std::string marker = dir.path().string();
    const auto script = dir / "never.txt";
    std::ofstream(script) << "wait-for \"a line that never comes\" 100000000\n";
    const pid_t test = fork();
    ASSERT_GE(test, 0);
    if (test == 0) {
        nestora::test::LocalServer server(dir);
        runClient("--headless --data-dir " + (dir / "data").string() + " --server http://127.0.0.1:" +
                  std::to_string(server.port()) + " --script " + script.string());
        _exit(0);
    }
    const bool bothRan = pollUntil([&] { return processesMentioning(marker).size() >= 2; }, 120);
    kill(test, SIGKILL);
    waitpid(test, nullptr, 0);
    ASSERT_TRUE(bothRan) << "the server and the client never both ran";
    EXPECT_TRUE(pollUntil([&] { return processesMentioning(marker).empty(); }, 30))
        << ::testing::PrintToString(processesMentioning(marker));
}
