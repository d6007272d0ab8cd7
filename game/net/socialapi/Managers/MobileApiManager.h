#pragma once
// The logins of the mobile edition: resuming the network used last, logging into and out of a
// network, the login guard and the hand-over to the game-server login.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "game/net/socialapi/Networks/ISocApiNetwork.h"
#include "game/net/socialapi/Networks/TestSocNetwork.h"
#include "vexel/events/Subscription.h"
#include "vexel/runtime/Timer.h"

namespace nestora {

/// Runs the player's logins. At start it resumes the network stored under "SocApi_network" or
/// starts offline; a login creates the network's back end (MobileSocialApiFactory), hands it to
/// the facade and waits for the facade's "init_ok", then stores the network and starts the
/// game-server login (Connection::auth). While the start-up screen is up a guard of 5 ticks of
/// 1000 ms gives the login up (log-out and the no-connection dialog), waiting on while a login
/// web view is open. A stored code without a registered back end is logged and the start goes
/// on offline. A test run may name a test identity instead: the test back end then logs in.
class MobileApiManager final {
public:
    MobileApiManager() = delete;

    static inline const std::string SOC_API_NETWORK = "SocApi_network";
    static inline const std::string NETWORK_DATA = "network_data";
    static inline const std::string LOCAL_DATA = "local_data";
    /// Ticks of 1000 ms of the login guard.
    static constexpr int TIME_BED_REQUEST = 5;

    /// The start-up step: resumes the stored network (the callback hears true once its back end
    /// is installed) or starts offline (the callback hears false first).
    static void initLastConnect(std::function<void(bool)> onDone);
    /// Logs into a network ("vkm", "okm", "mmm"); nothing while the map moves or without a code.
    static void LogIn(const std::string& code);
    /// Leaves the network: an online player goes offline ("LOG_OUT" on the social hub, null
    /// stored) and plays on with the local progress; a failed resume goes local the same way.
    static void LogOut();
    /// The resumed login failed: offline play with null stored.
    static void lastConnectError();
    /// Stops and drops the login guard.
    static void removeTimer();
    /// A login web view closed with the network's token: a login that still has no "init_ok"
    /// TIME_AFTER_WEB_VIEW ticks of 1000 ms later ends as the start-up guard ends one (log-out,
    /// the no-connection dialog); after the start-up its curtain goes too.
    static void awaitLoadAfterWebView();
    static constexpr int TIME_AFTER_WEB_VIEW = 15;
    /// Forgets the installed back end and takes the code.
    static void init(const std::string& code);

    /// The code being logged into or in use; empty offline.
    static inline std::string network;
    /// True from initLastConnect until the start-up clears it at its "auth_ok".
    static bool lastConnect;
    /// NETWORK_DATA while a network login is under way or done, LOCAL_DATA otherwise.
    static inline std::string typeData = LOCAL_DATA;
    /// The back end this manager installed last.
    static const std::shared_ptr<ISocApiNetwork>& backEnd() { return backEnd_; }
    /// Whether the login guard runs.
    static bool guardRunning();

    /// The neighbours the logins ask (connected by default; tests replace them).
    struct Hooks {
        std::function<bool()> isInternet;              // GameUtils::isInternet
        std::function<bool()> startupScreenUp;         // the start-up preloader is up and not leaving
        std::function<bool()> startupRunning;          // the start-up has not built the root screen yet
        std::function<bool()> webViewOpen;             // a login web view is open
        std::function<void()> openNoConnectionDialog;  // DisplayManager "show_not_connect"
    };
    static Hooks& hooks();

    /// A network code and a user id for the test back end, and the network application that
    /// lets it prove the id (none: the login carries no network proof).
    struct TestIdentity {
        std::string network;
        std::string userId;
        std::optional<TestSocNetwork::App> app;
    };
    /// Set only by a test run's command line; never by default.
    static std::optional<TestIdentity> testIdentity;

    static void resetForTests();

private:
    static void onNetworkStatus(bool internet);
    static void logInAndAwait();
    static void followNetwork();
    static void startGuard();
    static void onGuardExpired();
    static void complete();
    static void startOfflineProfile();
    static void onCloseHook(const GameEvent& event);
    static void startTestNetwork(const TestIdentity& identity);
    static void storeNetwork();
    static void stopWaitAfterWebView();

    static inline std::shared_ptr<ISocApiNetwork> backEnd_;
    static inline std::function<void(bool)> onDone_;
    static inline std::unique_ptr<vexel::Timer> guard_;
    static inline vexel::Subscription guardDone_;
    static inline vexel::Subscription initOk_;
    static inline bool awaitingSteps_ = false;
    static inline bool initOkEarly_ = false;
    static inline vexel::Subscription closeHook_;
    static inline std::unique_ptr<vexel::Timer> afterWebView_;
    static inline vexel::Subscription afterWebViewDone_;
};

}  // namespace nestora
