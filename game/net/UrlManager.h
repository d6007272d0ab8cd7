#pragma once
// The built-in server-address tables and the address list that may replace them at start.

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace nestora {

/// Static holder of the addresses the client talks to: the game server per social network,
/// the mob server, the content-update folder, the content host and the support addresses.
/// Every built-in host is one setting, HOST ("127.0.0.1:8707" unless --server names another).
/// init() fetches "urlList.json" from the mob server once; within its limit its keys replace
/// whole tables, then "urlManagerFinished" goes out on GlobalEventDispatcher.
class UrlManager final {
public:
    UrlManager() = delete;

    static constexpr const char* DEFAULT_HOST = "127.0.0.1:8707";

    /// Chooses HOST from a --server URL ("http://host:port/..." or "host:port"); empty keeps
    /// the default. Rebuilds the built-in tables.
    static void setServerUrl(const std::string& url);
    static const std::string& host();

    /// Starts the list step (once per start).
    static void init();
    static bool isFinished();

    static std::string domain();
    static std::string domainMobServer();
    static std::string cdn_assets();
    static std::string cdn();
    static std::string supportMail();
    static std::string appInStore();
    /// The address of the list itself: plain http, the built-in mob server, "/urlList.json".
    static std::string urlListAddress();

    /// The active social network code ("okm", "vkm", ...; empty for none); the social layer installs it.
    static inline std::function<std::string()> networkCode;
    /// The device's language code for the support address; the localisation installs it.
    static inline std::function<std::string()> languageCode;

    /// The whole table under a list key ("domain", "domainMobServer", "cdn", "mailList",
    /// "cdn_script_asset"), for inspection.
    static nlohmann::json table(const std::string& key);
    /// Built-in tables for the current HOST, no list step run.
    static void resetForTests();

    /// Applies a list reply text (exposed for tests of the rules).
    static void applyList(const std::string& text);
};

}  // namespace nestora
