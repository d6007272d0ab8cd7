#pragma once
// The choice of social back end at start: the network the player used last, or offline.

#include <functional>
#include <string>

namespace nestora {

/// Resumes the social network stored under "SocApi_network" or starts the offline back end,
/// then has the game-server client authenticate. This build has only the offline back end:
/// a stored network is logged and the start goes on offline (the networks' logins come with
/// the social layer).
class MobileApiManager final {
public:
    MobileApiManager() = delete;
    static inline const std::string SOC_API_NETWORK = "SocApi_network";

    /// Sets lastConnect, picks the back end, calls the callback once it exists and has the
    /// game-server client authenticate, which ends with "auth_ok" on Connection's hub.
    static void initLastConnect(std::function<void()> callback);
    /// True from initLastConnect until the start-up clears it at its "auth_ok".
    static inline bool lastConnect = false;

    static void resetForTests() { lastConnect = false; }

private:
    static void startOffline(const std::function<void()>& callback);
};

}  // namespace nestora
