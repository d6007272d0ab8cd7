#pragma once
// The headless command `log-social`: who the social layer says the player is.

#include <string>

namespace nestora {

/// Logs "[social] " + JSON: `network` (null offline), `user_id`, `first_name`, `last_name`,
/// `photo`, `friends` and `app_friends` (counts), `online` (Config::isOnline) and `backend`
/// (the back end's class name, null while none is installed).
class LogSocialCommand final {
public:
    LogSocialCommand() = delete;
    static void registerCommand();
    static std::string logSocial(const std::string& arguments);
};

}  // namespace nestora
