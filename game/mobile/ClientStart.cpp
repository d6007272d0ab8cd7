/*
 * Carries the client from its arguments to its exit status. clientMain calls readCommandLine,
 * which either stops with an exit code or hands over checked options; applyClientOptions then sets
 * process-wide services from them, before the engine opens. The engine receives startGame, or the
 * demo scene, as its start function. After the run, shutdown comes first and the flush of the
 * shared stores last.
 */
#include "game/mobile/ClientStart.h"

#include <iostream>
#include <memory>

#include "game/mobile/DesktopDevice.h"
#include "game/mobile/HeadlessCommands.h"
#include "game/mobile/MobileMain.h"
#include "game/mobile/PlatformSeams.h"
#include "game/mobile/PreloaderMobile.h"
#include "game/mobile/TestSocialApp.h"
#include "game/net/UrlManager.h"
#include "game/net/socialapi/Managers/MobileApiManager.h"
#include "game/net/socialapi/SocialHosts.h"
#include "game/statistics/AnalyticsFile.h"
#include "game/utils/DeviceInfo.h"
#include "game/utils/GameRandom.h"
#include "game/utils/Input.h"
#include "game/utils/KeyCodes.h"
#include "game/version/BuildInfo.h"
#include "vexel/app/AppRunner.h"
#include "vexel/app/Engine.h"
#include "vexel/demo/DemoScene.h"
#include "vexel/native/NativeAlertBox.h"
#include "vexel/runtime/Clock.h"
#include "vexel/runtime/Lifecycle.h"
#include "vexel/runtime/Random.h"
#include "vexel/services/StorageFolder.h"
#include "vexel/services/StoreDirectory.h"

namespace nestora {

namespace {
constexpr const char* kProgram = "nestora";
constexpr int kUsageError = 2;

#ifdef NESTORA_TEST_IDENTITIES
constexpr bool kTestBuild = true;
#else
constexpr bool kTestBuild = false;
#endif

// The option of the test identities a release build refuses, or empty.
std::string testOnlyOptionGiven(const ClientOptions& o) {
    // With several test options given, the first in this order is the one named in the refusal.
    if (!o.deviceIdSource.empty()) return "--device-id";
    if (!o.testSocial.empty()) return "--test-social";
    if (!o.testSocialApp.empty()) return "--test-social-app";
    if (!o.analyticsFile.empty()) return "--analytics";
    return {};
}
// The window's keys (those the native stage did not use) and the mouse leaving it reach the
// keyboard and mouse state; Escape comes from the window as the Back key.
void feedKeyboardAndMouse(vexel::Engine& engine) {
    // Static, so the subscriptions outlive this call; calling again assigns new ones over them.
    static vexel::Subscription keys, left;
    keys = engine.onKey([](const std::string& key, bool down) {
        const auto code = KeyCodes::fromWindowName(key == "Back" ? "Escape" : key);
        // Keys without a known code are dropped here and never reach Input.
        if (!code) return;
        if (down)
            Input::handleKeyDown(*code);
        else
            Input::handleKeyUp(*code);
    });
    left = engine.onPointerLeft([] { Input::handleMouseLeave(); });
}
}  // namespace

std::string versionLine() {
    return std::string(kProgram) + " " + BuildInfo::version() + " (build " +
           std::to_string(BuildInfo::build()) + ")";
}

// Errors are dealt with before --help and --version, so "--help --bogus" prints the error and
// stops with 2. proceed turns true only at the very end, which makes each earlier return a stop.
ClientStart readCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    ClientStart start;
    auto parsed = parseClientOptions(args);
    if (!parsed.ok()) {
        err << kProgram << ": " << parsed.error << "\nTry '" << kProgram << " --help' for the options.\n";
        start.exitCode = kUsageError;
        return start;
    }
    if (const std::string option = testOnlyOptionGiven(parsed.options); !kTestBuild && !option.empty()) {
        err << kProgram << ": " << option << " is for test builds only\n";
        start.exitCode = kUsageError;
        return start;
    }
    if (!parsed.options.socialHostsFile.empty()) {
        std::string error;
        // The file is read here rather than in the parser, so a bad one still counts as a usage
        // error and stops the start, even beside --help.
        parsed.options.socialHosts = SocialHosts::read(parsed.options.socialHostsFile, error);
        if (!error.empty()) {
            err << kProgram << ": --social-hosts: " << error << "\n";
            start.exitCode = kUsageError;
            return start;
        }
    }
    if (parsed.options.help) {
        out << clientUsage(kProgram);
        // Stops with success, because proceed is still false and exitCode still 0. Help is tested
        // first and wins when both are given.
        return start;
    }
    if (parsed.options.version) {
        out << versionLine() << "\n";
        return start;
    }
    start.proceed = true;
    start.options = std::move(parsed.options);
    return start;
}

void applyClientOptions(const ClientOptions& options) {
    vexel::StorageFolder::instance().configure(options.dataDir, options.documentsDir, options.headless);
    // Tests presence, not value, so --seed 0 is a real, repeatable seed; without the option each
    // run draws a fresh one.
    GameRandom::setRunSeed(options.seed ? *options.seed : vexel::entropySeed());
    UrlManager::setServerUrl(options.serverUrl);
    SocialHosts::apply(options.socialHosts);
    installDesktopIdentity(options);
    if (!options.testSocial.empty()) {
        // The parser guarantees a colon with text on both sides: "A:7" becomes "A" and "7".
        const auto colon = options.testSocial.find(':');
        MobileApiManager::testIdentity = MobileApiManager::TestIdentity{
            options.testSocial.substr(0, colon), options.testSocial.substr(colon + 1), std::nullopt};
        // Nested on purpose of need: the application belongs to a test identity, so
        // --test-social-app has no effect without --test-social.
        if (!options.testSocialApp.empty()) {
            std::string error;
            MobileApiManager::testIdentity->app = readTestSocialApp(options.testSocialApp, error);
            // The run goes on without a network proof: the server then refuses a new device.
            if (!error.empty()) std::cerr << kProgram << ": --test-social-app: " << error << "\n";
        }
    }
    if (!options.analyticsFile.empty()) {
        const std::string error = applyAnalyticsFile(options.analyticsFile);
        // Unlike a bad --social-hosts file, a bad analytics file is only reported and the run goes
        // on.
        if (!error.empty()) std::cerr << kProgram << ": --analytics: " << error << "\n";
    }
    // --epoch matters only in headless runs. Its seconds are multiplied by 1000 for the clock, so
    // 5 becomes 5000.
    if (options.headless) {
        auto clock = options.epochSeconds
                         ? std::make_shared<vexel::VirtualClock>(*options.epochSeconds * 1000)
                         : std::make_shared<vexel::VirtualClock>();
        vexel::setClock(std::move(clock));
    }
}

void startGame(vexel::Engine& engine) {
    registerHeadlessCommands();
    feedKeyboardAndMouse(engine);
    // Alerts wait on screen for the player's answer.
    vexel::installNativeAlertPresenter(engine.nativeStage());
    connectPlatformSeams(engine);
    // Comes last, so the input handlers, the alert presenter and the platform seams are in place
    // before the start-up chain begins.
    PreloaderMobile::start(engine.nativeStage(), engine.stage());
}

int clientMain(int argc, char** argv) {
    // Skips the program name; with argc 0 nothing is skipped and the list is empty.
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    auto start = readCommandLine(args, std::cout, std::cerr);
    if (!start.proceed) return start.exitCode;
    applyClientOptions(start.options);
    // The demo scene stands alone; otherwise the game's start-up owns the stage.
    const int status =
        vexel::runEngineApp(start.options, start.options.demo ? vexel::DemoScene::show : startGame);
    // Runs after the demo as well as after the game, but not when readCommandLine stopped the
    // start.
    MobileMain::shutdown();
    // What the run left unflushed is kept on exit.
    vexel::StoreDirectory::flushShared();
    return status;
}

}  // namespace nestora
