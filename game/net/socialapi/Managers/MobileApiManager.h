#pragma once
// The choice of social back end at start: the network the player used last, or offline.

#include <functional>
#include <optional>
#include <string>

#include "game/net/socialapi/Networks/TestSocNetwork.h"

namespace nestora {

/// Resumes the social network stored under "SocApi_network" or starts the offline back end,
/// then has the game-server client authenticate. This build has only the offline back end:
/// a stored network is logged and the start goes on offline (the networks' logins come with
/// the social layer). A test run may name a test identity instead: the test back end then
/// reports it and the client logs in to the game server with it.
class MobileApiManager final {
public:
    MobileApiManager() = delete;
    static inline const std::string SOC_API_NETWORK = "SocApi_network";

    /// Sets lastConnect, picks the back end, calls the callback once it exists and has the
    /// game-server client authenticate, which ends with "auth_ok" on Connection's hub.
    static void initLastConnect(std::function<void()> callback);
    /// True from initLastConnect until the start-up clears it at its "auth_ok".
    static bool lastConnect;
    /// Leaves the network: an online player goes offline (the social hub hears "LOG_OUT", the
    /// stored network is forgotten) and the game continues with the local player; a failed
    /// resume goes offline the same way. Nothing happens otherwise.
    static void LogOut();

    /// A network code and a user id for the test back end, and the network application that
    /// lets it prove the id (none: the login carries no network proof).
    struct TestIdentity {
        std::string network;
        std::string userId;
        std::optional<TestSocNetwork::App> app;
    };
    /// Set only by a test run's command line; never by default.
    static std::optional<TestIdentity> testIdentity;

    static void resetForTests() {
        lastConnect = false;
        testIdentity.reset();
    }

private:
    static void startOffline(const std::function<void()>& callback);
    static void startTestNetwork(const TestIdentity& identity, const std::function<void()>& callback);
};

}  // namespace nestora
