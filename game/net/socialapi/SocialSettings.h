#pragma once
// The social networks' application ids and client keys of this build, and the network hosts
// the client talks to. Header only: the loopback provider of the tests reads the same values.

#include <map>
#include <string>

#include "game/mobile/Config.h"

namespace nestora {

/// The applications the game has in each network. Only what a client may hold is here: the
/// networks' secret keys live on the game server (and in the loopback provider's seed).
struct NetworkApps {
    const char* vkmAppId;
    const char* okmAppId;
    /// Odnoklassniki's public application key (17 capital letters), sent with every call.
    const char* okmAppKey;
    const char* mmAppId;
    /// Signs Mail.ru API calls (32 lowercase hexadecimal digits).
    const char* mmAppKey;
};

/// Values of this build's applications, production and test.
struct SocialSettings {
    static constexpr NetworkApps PRODUCTION{"7001", "512000394017", "CBAHNKDLEBABABABA", "706402",
                                            "5f1d0c8a6b7e4d3c2a190817f6e5d4c3"};
    static constexpr NetworkApps TEST{"7002", "512000394018", "CBAHNKDLEBABABABB", "706403",
                                      "0a1b2c3d4e5f60718293a4b5c6d7e8f9"};
    /// The applications the build uses (chosen by Config::IS_PROD).
    static constexpr const NetworkApps& apps() { return Config::IS_PROD ? PRODUCTION : TEST; }

    /// The base address of each network host role, as a build ships it. "vk_oauth" serves the
    /// authorize and redirect pages, "vk_api" the API methods, "vk_site" the share page and the
    /// game's page; the other roles are Odnoklassniki's and Mail.ru's.
    static const std::map<std::string, std::string>& defaultHosts() {
        static const std::map<std::string, std::string> hosts = {
            {"vk_oauth", "https://oauth.vk.com"}, {"vk_api", "https://api.vk.com"},
            {"vk_site", "http://vk.com"},         {"ok_site", "https://connect.ok.ru"},
            {"ok_api", "https://api.ok.ru"},      {"mm_connect", "https://connect.mail.ru"},
            {"mm_login", "https://auth.mail.ru"}, {"mm_api", "https://www.appsmail.ru"},
            {"mm_my", "http://my.mail.ru"}};
        return hosts;
    }
};

}  // namespace nestora
