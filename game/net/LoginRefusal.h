#pragma once
// What the player is told when the game server does not take the login.

#include <string>

namespace nestora {

/// The game server refuses a login it cannot tie to the player (a device the id never logged in
/// from, a first login without the network's proof): the reply `{"error": "login_refused"}`.
/// The game then plays on offline and keeps everything on the device; the player is told so
/// once a run, in an alert, however often the login is refused.
class LoginRefusal final {
public:
    LoginRefusal() = delete;

    /// True for the server's refusal of a login (a reply text as the transport hands it over).
    static bool isRefusal(const std::string& replyText);
    /// Shows the alert, the first time in this run only.
    static void tellOnce();

    static void resetForTests() { told_ = false; }

private:
    static inline bool told_ = false;
};

}  // namespace nestora
