#pragma once
// A clean client for the content-update tests: its own storage folder, a virtual clock, the
// frame loop pumping HTTP, and a record of the preloader's events.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/events/EngineEvents.h"
#include "game/events/GlobalEventDispatcher.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/mobile/Config.h"
#include "game/net/IpManager.h"
#include "game/net/UrlManager.h"
#include "game/net/update/UpdateManager.h"
#include "game/net/version/VersionGame.h"
#include "game/utils/CorvaCoreMobile.h"
#include "game/utils/Log.h"
#include "game/utils/UnZip.h"
#include "server/app/ServerOptions.h"
#include "server/http/HttpFront.h"
#include "server/update/UpdateService.h"
#include "tests/support/TempDir.h"
#include "vexel/net/CurlHttpClient.h"
#include "vexel/net/HttpClient.h"
#include "vexel/runtime/Clock.h"
#include "vexel/runtime/FrameLoop.h"
#include "vexel/runtime/Lifecycle.h"
#include "vexel/runtime/Stopwatch.h"
#include "vexel/runtime/TestReset.h"
#include "vexel/services/NativeAlert.h"
#include "vexel/services/StorageFolder.h"
#include "vexel/services/StoreDirectory.h"

namespace nestora::test {

/// One notice the preloader would receive: "zip"/"unzip" with a percent, or "text" with a type.
struct Notice {
    std::string kind;
    double value = 0;
};

class UpdateFixture : public ::testing::Test {
protected:
    void SetUp() override {
        clock = std::make_shared<vexel::VirtualClock>(1'700'000'000'000);
        vexel::setClock(clock);
        // Real time runs with the frames unless a test moves it on its own.
        vexel::setRealClock(clock);
        vexel::StorageFolder::instance().configure(tmp / "client", tmp / "documents", true);
        Config::isWeb = true;
        Config::PLATFORM = "web";
        VersionGame::setAppVersionForTests("1.4.2");
        pump = vexel::FrameLoop::instance().addPump([] { vexel::httpClient().poll(); });
        listen();
    }
    void TearDown() override {
        pump.reset();
        percentListener.reset();
        textListener.reset();
        vexel::resetEverything();  // now, while the hooks that capture the fixture are valid
    }
    void listen() {
        percentListener = VexelGlobalEventDispatcher::instance().addEventListener(
            EngineEvents::LOADER_PERCENT_CHANGE, [this](const GameEvent& e) {
                notices.push_back({e.data.data->value("type", ""), e.data.data->value("percent", -1.0)});
            });
        textListener = VexelGlobalEventDispatcher::instance().addEventListener(
            EngineEvents::LOADER_CHANGE_TEXT, [this](const GameEvent& e) {
                notices.push_back({"text", e.data.data->value("type", -1.0)});
            });
    }

    /// A new start of the program on the same storage folder: fresh singletons, stores read again.
    void restart() {
        UpdateManager::resetForTests();
        // The unpacked-pack count behind the unzip bar is the program's: a new start begins at 0,
        // whatever the last run unpacked before it stopped (which depends on the packs' order).
        UnZip::resetForTests();
        VersionGame::resetForTests();
        VersionGame::setAppVersionForTests("1.4.2");
        vexel::StoreDirectory::resetInstance();
        notices.clear();
        started = false;
        result.reset();
    }

    /// Starts the update as the start-up does; on completion with a version, stores it.
    void begin(const std::string& updateBase) {
        UpdateManager::instance().init(updateBase, VersionGame::appVersionNumber(),
                                       VersionGame::getContentVersion());
        UpdateManager::instance().checkForUpdates(
            [this] { started = true; },
            [this](const std::optional<nlohmann::json>& r) {
                result = r;
                unzipsAtCompletion = count("unzip");
                if (r) VersionGame::setContentVersion(std::stoi((*r)["version"].get<std::string>()));
            });
    }
    /// The content build's packs, served on loopback by an update service on `front`, with the
    /// client's addresses pointing at it over a real HTTP client. False when this build made no
    /// content (the caller skips).
    bool serveBuiltContent(server::HttpFront& front) {
        const std::filesystem::path packsDir = std::filesystem::path(NESTORA_BINARY_DIR) / "packs";
        if (!std::filesystem::exists(packsDir / "manifest.json")) return false;
        vexel::setHttpClient(std::make_shared<vexel::CurlHttpClient>());
        onLoopback = true;
        server::ServerOptions options;
        options.dataDir = tmp / "server";
        options.contentDir = packsDir;
        server::registerUpdateService(front, options, [](const std::string& line) { ADD_FAILURE() << line; });
        EXPECT_GT(front.start("127.0.0.1", 0), 0);
        UrlManager::setServerUrl("127.0.0.1:" + std::to_string(front.port()));
        return true;
    }

    /// Runs frames (waiting on the network between them) until the update completes.
    bool runUntilDone(int maxFrames = 3000) {
        for (int i = 0; i < maxFrames && !result; ++i) step();
        for (int i = 0; i < 3; ++i) step();  // the notices that follow the completion
        return result.has_value();
    }
    /// One frame. On loopback the frame first waits for the requests in flight (at most 10 s
    /// of real time), as the headless program does: game time, which runs the update's stall
    /// and give-up limits, then never runs ahead of a reply that a loaded machine delays.
    void step() {
        if (onLoopback) {
            const vexel::Stopwatch waited;
            while (vexel::httpClient().hasPending() && waited.elapsedMs() < kReplyWaitMs) {
                vexel::httpClient().wait(5);
                vexel::FrameLoop::instance().runPumps();
            }
        }
        vexel::FrameLoop::instance().stepFrame();
        vexel::httpClient().wait(2);
    }
    int count(const std::string& kind) const {
        int n = 0;
        for (const auto& notice : notices) n += notice.kind == kind;
        return n;
    }
    std::string log() const { return Log::getInstanse().getLog(); }
    std::filesystem::path assets() const { return tmp / "client" / "assets"; }
    nlohmann::json record() const {
        std::ifstream in(tmp / "client" / "fileVersion.json");
        if (!in) return nlohmann::json::array();
        return nlohmann::json::parse(in)["data"];
    }

    TempDir tmp;
    std::shared_ptr<vexel::VirtualClock> clock;
    vexel::Subscription pump, percentListener, textListener;
    std::vector<Notice> notices;
    bool started = false;
    std::optional<std::optional<nlohmann::json>> result;
    int unzipsAtCompletion = -1;
    /// The replies come from a real server on loopback (see step).
    bool onLoopback = false;
    static constexpr double kReplyWaitMs = 10000;
};

}  // namespace nestora::test
