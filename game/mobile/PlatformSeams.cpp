/*
 * Fills the hook structures of the game's subsystems with lambdas, so those subsystems can reach
 * the device, the window, the player and the dialogs. Little happens at connection time: the
 * lambdas run when a subsystem calls them and look up the player then, so they can be installed
 * before a player exists. The work is split in two: the window-bound hooks need the engine, and
 * the rest can be connected alone through connectGameSources.
 */
#include "game/mobile/PlatformSeams.h"

#include <memory>

#include "game/figures/User.h"
#include "game/gui/DisplayManager.h"
#include "game/gui/utils/DialogData.h"
#include "game/mobile/BuiltinPictures.h"
#include "game/mobile/Config.h"
#include "game/net/PreLoaderConnect.h"
#include "game/net/mobserver/ConnectMobServer.h"
#include "game/net/socialapi/Managers/MobileApiManager.h"
#include "game/utils/AssetLoader.h"
#include "game/utils/CorvaCoreMobile.h"
#include "game/utils/DeviceInfo.h"
#include "game/utils/Email.h"
#include "game/utils/LangData.h"
#include "game/utils/LoaderClip.h"
#include "game/utils/SpritesUtils.h"
#include "vexel/app/Engine.h"
#include "vexel/net/Reachability.h"
#include "vexel/runtime/FrameLoop.h"
#include "vexel/runtime/Lifecycle.h"
#include "vexel/services/NetworkInterfaces.h"
#include "vexel/services/StoreDirectory.h"
#include "vexel/textures/ImageDecoder.h"

namespace nestora {

namespace {
// Where the recorded schedule of local notifications is kept.
constexpr const char* kNotificationStore = "as/notifications";
// The density a desktop screen reports when the window system tells none.
constexpr double kDesktopDpi = 96;

// The screenDpi hook keeps a reference to the engine, so it must not be called after the engine is
// gone.
void connectDevice(vexel::Engine& engine) {
    auto& device = DeviceInfo::platform();
    device.manufacturer = [] { return vexel::Lifecycle::instance().device().manufacturer; };
    device.osDescription = [] { return vexel::Lifecycle::instance().device().os; };
    device.screenDpi = [&engine] {
        const double dpi = engine.window().displayDpi();
        // Zero or a negative density counts as unknown and gives 96.
        return dpi > 0 ? dpi : kDesktopDpi;
    };
    device.interfacesSupported = [] { return true; };
    // Loopback interfaces are left out, so the list can be empty even though interfaces are
    // reported as supported.
    device.interfaces = [] {
        std::vector<NetworkInterfaceInfo> list;
        for (const auto& nic : vexel::listNetworkInterfaces())
            if (!nic.loopback) list.push_back({nic.name, nic.hardwareAddress});
        return list;
    };
    // The frame loop counts in milliseconds and the game's handler in seconds: 40 becomes 0.04.
    // The result of addFrameHandler is passed back, so the registration belongs to the caller.
    device.onEachFrame = [](std::function<void(double)> fn) {
        return vexel::FrameLoop::instance().addFrameHandler(
            [fn = std::move(fn)](double ms) { fn(ms / 1000); });
    };
}

void connectNativeServices() {
    // Static because the lambda below uses it long after this function has returned.
    static vexel::RouteReachability reachability;
    CorvaCoreMobile::installPlatformService(vexel::StoreDirectory::instance().open(kNotificationStore),
                                            [] { return reachability.isReachable(); });
    auto& sources = CorvaCoreMobile::sources();
    sources.text = [](const std::string& key) { return LangData::get(key); };
    // Without a player the answer is nullopt, which keeps "not known" apart from a player with no
    // lives.
    sources.lives = []() -> std::optional<ReminderLives> {
        const auto& me = Config::iam;
        if (!me) return std::nullopt;
        return ReminderLives{me->life(), me->max_life, me->time_regeneration(), me->my_time};
    };
}

void connectMail() {
    auto& mail = Email::sources();
    mail.embedText = [](const std::string& key) { return LangData::getEmbed(key); };
    // An empty string stands for no player.
    mail.userId = [] { return Config::iam ? Config::iam->user_id : std::string(); };
}

// The map loads the locations around the player's: the current one after a social login during
// a level, otherwise the one of the last level played.
void connectMapLocations() {
    auto& locations = AssetLoader::playerLocations();
    // Both hooks fall back to location 1 while there is no player.
    locations.loc = [] { return Config::iam ? Config::iam->loc() : 1; };
    locations.lastLocaton = [] { return Config::iam ? Config::iam->lastLocaton() : 1; };
}

// Gives the connecting overlay its spinner, log-out and no-connection dialog, and the mob server
// its choice dialog. Both dialogs are opened through DisplayManager with a fresh DialogData that
// carries the callback.
void connectServerOverlays() {
    auto& overlay = PreLoaderConnect::hooks();
    overlay.makeSpinner = []() -> std::shared_ptr<vexel::DisplayNode> { return LoaderClip::make(true); };
    overlay.logOut = [] { MobileApiManager::LogOut(); };
    overlay.openNoConnect = [] {
        auto record = std::make_shared<DialogData>();
        // Nothing depends on how this dialog is answered, so its callback does nothing.
        record->callback = [](const std::string&) {};
        DisplayManager::openDialog(DisplayManager::SHOW_NOT_CONNECT, record);
    };
    ConnectMobServer::hooks().openChoiceDialog = [](const nlohmann::json& serverProgress,
                                                    std::function<void()> chosen) {
        auto record = std::make_shared<DialogData>();
        record->object = serverProgress;
        // The dialog's string answer is dropped and only `chosen` is run. The test is needed
        // because calling an empty std::function throws.
        record->callback = [chosen = std::move(chosen)](const std::string&) {
            if (chosen) chosen();
        };
        DisplayManager::openDialog(DisplayManager::MENU_CHOICE_SYNCH, record);
    };
}
}  // namespace

void connectPlatformSeams(vexel::Engine& engine) {
    // Only the address is stored, so the window's painter must outlive its use by SpritesUtils.
    SpritesUtils::painter = &engine.window().painter();
    // The icon is optional: if the picture is missing or cannot be decoded, the window's icon is
    // left as it is and start-up goes on.
    if (auto icon = BuiltinPictures::file("ICON", "HD"))
        if (auto pixels = vexel::ImageDecoder::decodeFile(*icon)) engine.window().setIcon(*pixels);
    connectDevice(engine);
    connectGameSources();
}

void connectGameSources() {
    connectNativeServices();
    connectMail();
    connectMapLocations();
    connectServerOverlays();
}

}  // namespace nestora
