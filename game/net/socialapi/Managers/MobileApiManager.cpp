/*
 * Drives a login from the stored network code to the hand-over to Connection::auth. A resumed
 * login and a later one both go through LogIn, which passes the internet check to onNetworkStatus;
 * that installs a back end, gives it to KroSocApi and either waits for INIT_OK or finishes offline
 * at once. A login that succeeds either way ends in complete(). The state is static, so one login
 * exists at a time, and lastConnect decides whether a lost connection means offline play or only a
 * dialog.
 */
#include "game/net/socialapi/Managers/MobileApiManager.h"

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/figures/JsonValue.h"
#include "game/figures/User.h"
#include "game/figures/UserMail.h"
#include "game/gui/DisplayManager.h"
#include "game/gui/dialogs/CloseWebViewPanel.h"
#include "game/managers/APN.h"
#include "game/mobile/Config.h"
#include "game/mobile/GameScreen.h"
#include "game/mobile/MobileMain.h"
#include "game/net/Connection.h"
#include "game/net/socialapi/KroSocApi.h"
#include "game/net/socialapi/Managers/MobileSocialApiFactory.h"
#include "game/net/socialapi/NetworkEvent.h"
#include "game/utils/GameUtils.h"
#include "game/utils/Log.h"
#include "game/utils/SharedManager.h"

#include "vexel/runtime/FrameLoop.h"
#include "vexel/runtime/TestReset.h"
#include "vexel/runtime/Timer.h"

namespace nestora {

bool MobileApiManager::lastConnect = false;
std::optional<MobileApiManager::TestIdentity> MobileApiManager::testIdentity;

namespace {

MobileApiManager::Hooks defaultHooks() {
    MobileApiManager::Hooks h;
    h.isInternet = [] { return GameUtils::isInternet(); };
    h.startupScreenUp = [] {
        const MobileMain* main = MobileMain::current();
        return main && main->preloaderVexel() && !main->isRemove();
    };
    h.startupRunning = [] {
        const MobileMain* main = MobileMain::current();
        return !main || !main->gameScreenUp();
    };
    h.webViewOpen = [] { return CloseWebViewPanel::instance()->_webView != nullptr; };
    h.openNoConnectionDialog = [] { DisplayManager::openDialog(DisplayManager::SHOW_NOT_CONNECT); };
    return h;
}

std::string storedNetwork() {
    const auto stored = SharedManager::getSettingOfflineData(MobileApiManager::SOC_API_NETWORK);
    return stored ? JsonValue::toText(*stored) : std::string();
}

void storeNetworkCode(const std::string& code) {
    // An empty code is written as JSON null, not as an empty string.
    SharedManager::setSettingOfflineData(MobileApiManager::SOC_API_NETWORK,
                                         code.empty() ? nlohmann::json(nullptr) : nlohmann::json(code));
}

}  // namespace

MobileApiManager::Hooks& MobileApiManager::hooks() {
    static Hooks h = defaultHooks();
    return h;
}

void MobileApiManager::initLastConnect(std::function<void(bool)> onDone) {
    network = storedNetwork();
    Log::add("[Last Work Connect] -> " + (network.empty() ? std::string("null") : network));
    backEnd_.reset();
    // Set before a login starts, because onNetworkStatus and LogOut read it to tell a resume from
    // a login made later.
    lastConnect = true;
    // A test identity wins over the stored code, and complete() then stores the test's network
    // code in its place.
    if (testIdentity) {
        onDone_ = std::move(onDone);
        startTestNetwork(*testIdentity);
    } else if (!network.empty() && MobileSocialApiFactory::hasNetwork(network)) {
        Config::iam = std::make_shared<User>();
        Config::iam->initPrice();
        onDone_ = std::move(onDone);
        LogIn(network);
    } else {
        if (!network.empty()) {
            // Its back end is not in this build: the device's id, not the network's, plays.
            Log::add("[MobileApiManager] no back end for the stored network", network, "; offline");
            network.clear();
            storeNetworkCode(network);
        }
        if (onDone) onDone(false);
        startOfflineProfile();
    }
    closeHook_ =
        KroSocApi::GLOBAL_DISPATCHER().addEventListener(NetworkEvent::STOP_TRANSMISSION, onCloseHook);
}

void MobileApiManager::LogIn(const std::string& code) {
    if (Config::MAP_MOVE || code.empty()) return;
    Log::add("[network]", network.empty() ? "null" : network, code);
    network = code;
    KroSocApi::GLOBAL_DISPATCHER().dispatchEventWith(NetworkEvent::START_TRANSMISSION);
    VexelGlobalEventDispatcher::instance().dispatchEventWith(
        EngineEvents::ADDITIONAL_ASSETS_LOAD_START, false,
        vexel::Payload(nlohmann::json{{"type", "map"}, {"speed", "fast"}}));
    onNetworkStatus(hooks().isInternet && hooks().isInternet());
}

// Example: when "vkm" is resumed without internet, typeData becomes "local_data", the empty code
// picks the offline back end, KroSocApi still receives "vkm", and complete() stores "vkm" again,
// so the code survives an offline start.
void MobileApiManager::onNetworkStatus(bool internet) {
    UserMail::clearMail();
    Log::add(std::string("onNetworkStatus = ") + (internet ? "true" : "false"));
    if (internet) {
        typeData = NETWORK_DATA;
        backEnd_.reset();
        // The guard starts before the back end logs in: if INIT_OK comes inside that call,
        // complete() must find the guard to remove it.
        startGuard();
    } else {
        typeData = LOCAL_DATA;
        VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::ADDITIONAL_ASSETS_LOAD_END);
        // Without a resume the login stops here: backEnd_ and the stored code stay as they were,
        // and onDone_ is not called.
        if (!lastConnect) {
            KroSocApi::GLOBAL_DISPATCHER().dispatchEventWith(NetworkEvent::STOP_TRANSMISSION);
            if (hooks().openNoConnectionDialog) hooks().openNoConnectionDialog();
            Log::add("[NOT CONNETECT]");
            return;
        }
    }
    backEnd_ = MobileSocialApiFactory::createNetwork(internet ? network : std::string());
    KroSocApi::init(backEnd_, network);
    if (internet) {
        logInAndAwait();
    } else {
        followNetwork();
        complete();
    }
}

// If INIT_OK arrives inside LogIn, the order is LogIn, followNetwork, then complete() at the end
// of this method; if it arrives later, the listener runs complete() itself.
// SharedManager::changeNetwork has run before complete() in both cases.
void MobileApiManager::logInAndAwait() {
    // Heard before the back end logs in: one that answers at once brings "init_ok" inside LogIn,
    // and the completion then waits until the stores follow the network.
    initOkEarly_ = false;
    awaitingSteps_ = true;
    initOk_ = KroSocApi::GLOBAL_DISPATCHER().addEventListener(NetworkEvent::INIT_OK, [](const GameEvent&) {
        if (awaitingSteps_) {
            initOkEarly_ = true;
        } else {
            complete();
        }
    });
    if (backEnd_) backEnd_->LogIn();
    followNetwork();
    awaitingSteps_ = false;
    if (initOkEarly_) complete();
}

void MobileApiManager::followNetwork() {
    // The stores switch before the callback hears of it. onDone_ stays set, so a later login that
    // gets here calls it again.
    SharedManager::changeNetwork();
    if (onDone_) onDone_(true);
}

bool MobileApiManager::guardRunning() {
    return guard_ && guard_->running();
}

void MobileApiManager::startGuard() {
    // A previous guard is dropped first, so its remaining ticks cannot end the new login.
    removeTimer();
    guard_ = std::make_unique<vexel::Timer>(1000, TIME_BED_REQUEST);
    guardDone_ = guard_->onComplete(onGuardExpired);
    guard_->start();
}

void MobileApiManager::removeTimer() {
    guardDone_.reset();
    if (guard_) guard_->stop();
    guard_.reset();
}

// Ends the login only while the start-up screen is up; otherwise just the timer goes and the login
// may still complete through INIT_OK.
void MobileApiManager::onGuardExpired() {
    if (!guard_) return;
    Log::add("[timer complite auth]");
    if (hooks().startupScreenUp && hooks().startupScreenUp()) {
        if (hooks().webViewOpen && hooks().webViewOpen()) {
            // The same timer runs for another 5 seconds; guardDone_ is still held, so this method
            // is called again.
            guard_->start();
            return;
        }
        LogOut();
        if (hooks().openNoConnectionDialog) hooks().openNoConnectionDialog();
    }
    // Dropped on the next frame: the timer is still delivering this completion.
    guardDone_.reset();
    vexel::FrameLoop::instance().post([] {
        // A new login may have started its own guard before this frame, so a running one is kept.
        if (guard_ && !guard_->running()) guard_.reset();
    });
}

void MobileApiManager::awaitLoadAfterWebView() {
    // Only a login still waiting for its friends. The view's close stopped the login guard, so
    // at start-up (a resume whose token had run out) nothing else would end the wait either.
    if (!initOk_.active()) return;
    afterWebView_ = std::make_unique<vexel::Timer>(1000, TIME_AFTER_WEB_VIEW);
    afterWebViewDone_ = afterWebView_->onComplete([] {
        Log::add("[MobileApiManager] no answer of the network after its login page");
        // Dropped on the next frame: the timer is still delivering this completion.
        afterWebViewDone_.reset();
        vexel::FrameLoop::instance().post([] { afterWebView_.reset(); });
        if (!initOk_.active()) return;
        // Dropped before the log-out, so a late INIT_OK cannot complete a login already given up.
        initOk_.reset();
        // At start-up as the guard ends a login: the start goes on offline and removes its own
        // screen. Later the login's curtain goes here (a login from the map raises the
        // preloader's screen too, so only the start-up's progress tells the two apart).
        const bool startup = hooks().startupRunning && hooks().startupRunning();
        LogOut();
        if (hooks().openNoConnectionDialog) hooks().openNoConnectionDialog();
        if (!startup)
            VexelGlobalEventDispatcher::instance().dispatchEventWith(
                EngineEvents::ADDITIONAL_ASSETS_LOAD_END);
    });
    afterWebView_->start();
}

void MobileApiManager::stopWaitAfterWebView() {
    afterWebViewDone_.reset();
    afterWebView_.reset();
}

// Shared end of online, offline and test logins. The timers and the INIT_OK listener go first, so
// neither a timeout nor a second INIT_OK can reach a finished login, and the code is stored before
// Connection::auth starts.
void MobileApiManager::complete() {
    stopWaitAfterWebView();
    removeTimer();
    initOk_.reset();
    storeNetwork();
    Connection::auth();
    if (Config::isIngame) Config::sychClickBtn = true;
    if (typeData == NETWORK_DATA) {
        APN::sendTokenAfterLogin();
        Config::firstSynchMobServ = true;
    }
}

void MobileApiManager::storeNetwork() {
    storeNetworkCode(network);
    Log::add("[TYPE SAVE]", typeData, network.empty() ? "null" : network);
}

// Does not wait for INIT_OK, and leaves onDone_ alone because initLastConnect has already reported
// false.
void MobileApiManager::startOfflineProfile() {
    backEnd_ = MobileSocialApiFactory::createNetwork({});
    if (backEnd_) backEnd_->LogIn();
    KroSocApi::init(backEnd_, network);
    SharedManager::changeNetwork();
    complete();
}

void MobileApiManager::onCloseHook(const GameEvent& event) {
    // One-shot: the first STOP_TRANSMISSION ends the hook, whatever its payload or lastConnect
    // says.
    closeHook_.reset();
    // The type is checked first because get<std::string>() throws on JSON that is not a string.
    const bool closedByPlayer =
        event.data.data->is_string() && event.data.data->get<std::string>() == "clickBtnClose";
    if (!closedByPlayer || !lastConnect) return;
    // "SocApi_network" still names the resumed network, so the offline player keeps its id.
    backEnd_ = MobileSocialApiFactory::createNetwork({});
    if (backEnd_) backEnd_->LogIn();
    KroSocApi::init(backEnd_);
    network.clear();
    storeNetworkCode(network);
}

// Online with a code, it clears that code here, in the settings and in KroSocApi. Otherwise a
// resume goes local with the stored code untouched, and a later login that is not online yet
// changes nothing.
void MobileApiManager::LogOut() {
    if (Config::MAP_MOVE) return;
    if (Config::isOnline() && !network.empty()) {
        Config::setIsOnline(false);
        KroSocApi::GLOBAL_DISPATCHER().dispatchEventWith(NetworkEvent::LOGOUT);
        network.clear();
        storeNetworkCode(network);
        KroSocApi::network.clear();
        KroSocApi::LogOut();
        Connection::connectLocal([] {
            if (Config::isIngame) {
                VexelGlobalEventDispatcher::instance().dispatchEventWith(
                    EngineEvents::ADDITIONAL_ASSETS_LOAD_END);
            } else if (GameScreen* screen = GameScreen::getInstance(); screen && screen->hasInited()) {
                screen->setActualDataMap();
                screen->updateMap();
            }
        });
    } else if (lastConnect) {
        Log::add("[MobileApiManager] -> LogOut last connect Fail");
        Connection::connectLocal();
    }
}

// Unlike the resume branch of LogOut, this clears the stored code too, and it runs even while
// Config::MAP_MOVE is set.
void MobileApiManager::lastConnectError() {
    if (!lastConnect) return;
    Config::setIsOnline(false);
    KroSocApi::network.clear();
    network.clear();
    storeNetworkCode(network);
    Connection::connectLocal();
}

void MobileApiManager::init(const std::string& code) {
    backEnd_.reset();
    network = code;
}

// Bypasses LogIn and onNetworkStatus, so there is no internet check, no loading curtain and no
// guard: the wait for INIT_OK has no 5-second limit.
void MobileApiManager::startTestNetwork(const TestIdentity& identity) {
    Log::add("[MobileApiManager] test back end", identity.network, identity.userId);
    network = identity.network;
    typeData = NETWORK_DATA;
    UserMail::clearMail();
    backEnd_ = std::make_shared<TestSocNetwork>(identity.userId, identity.app);
    KroSocApi::init(backEnd_, network);
    logInAndAwait();
}

// Timers and listeners go first, so none of them can fire into half-cleared state.
void MobileApiManager::resetForTests() {
    removeTimer();
    stopWaitAfterWebView();
    initOk_.reset();
    initOkEarly_ = false;
    awaitingSteps_ = false;
    closeHook_.reset();
    backEnd_.reset();
    onDone_ = nullptr;
    network.clear();
    typeData = LOCAL_DATA;
    lastConnect = false;
    testIdentity.reset();
    hooks() = defaultHooks();
}

namespace {
const vexel::TestReset resetsMobileApiManager{vexel::ResetStage::Services, &MobileApiManager::resetForTests};
}  // namespace

}  // namespace nestora
