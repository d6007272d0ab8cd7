/*
 * Turns the operator's JSON config into a `GameSettings` and answers questions about moderators
 * and networks from it. Reading is lenient inside the file: a key that is absent or has the wrong
 * type leaves the default in place and reports nothing. It is strict about the file itself: one
 * that cannot be opened or does not hold a JSON object is an error.
 */
#include "server/game/GameSettings.h"

#include "server/game/ShopOffers.h"

#include <fstream>

namespace nestora::server {

// An empty id and the text "null" both count as no id, so they are refused before the list is
// looked at.
bool GameSettings::isModerator(const std::string& network, const std::string& userId) const {
    // By network and id: the same id in another network is another player.
    if (userId.empty() || userId == "null") return false;
    // The key is built in the form the config uses: network "vk" and id "123" look up "vk:123".
    return moderators.count(network + ":" + userId) > 0;
}

// An application counts only when both its id and its secret are set; half a pair is the same as
// none. Only "vk" and "ok" can give one, so "mm" yields nothing even when its own keys are
// configured.
std::optional<NetworkApp> GameSettings::networkApp(const std::string& network) const {
    // The same application serves the browser and the mobile edition of a network.
    const auto configured = [](const std::string& id,
                               const std::string& secret) -> std::optional<NetworkApp> {
        if (id.empty() || secret.empty()) return std::nullopt;
        return NetworkApp{id, secret};
    };
    if (network == "vk") return configured(vkAppId, vkAppSecret);
    if (network == "ok") return configured(okAppId, okAppSecret);
    return std::nullopt;
}

// A configured application overrides the list: with "vk" in `unprovenNetworks` and both VK values
// set this is false, and with either value empty it is true.
bool GameSettings::takesUnprovenFirstLogin(const std::string& network) const {
    return !networkApp(network) && unprovenNetworks.count(network) > 0;
}

namespace {
// Takes integers from 0 up; -1, 2.5, 60.0, "60" and true all leave `into` as it was. 0 is accepted
// because several limits use it to mean off.
template <typename T>
void readNumber(const nlohmann::json& config, const char* key, T& into) {
    auto it = config.find(key);
    if (it != config.end() && it->is_number_integer() && it->template get<std::int64_t>() >= 0)
        into = static_cast<T>(it->template get<std::int64_t>());
}
// An empty string is a value like any other here and replaces the default.
void readText(const nlohmann::json& config, const char* key, std::string& into) {
    auto it = config.find(key);
    if (it != config.end() && it->is_string()) into = it->get<std::string>();
}
}  // namespace

GameSettings gameSettingsFrom(const nlohmann::json& config) {
    GameSettings settings;
    // Reached with a non-object only by direct callers, since `readGameSettings` refuses one
    // first; they get the plain defaults.
    if (!config.is_object()) return settings;
    if (auto it = config.find("debug"); it != config.end() && it->is_boolean())
        settings.debugDeployment = *it;
    if (auto it = config.find("level_stars_optional"); it != config.end() && it->is_boolean())
        settings.levelStarsOptional = *it;
    if (auto it = config.find("development_store"); it != config.end() && it->is_boolean())
        settings.developmentStore = *it;
    settings.offers = shopOffersFrom(config);
    if (auto it = config.find("moderators"); it != config.end() && it->is_array()) {
        for (const auto& id : *it) {
            // An entry without a colon could never equal the "network:id" key that `isModerator`
            // looks up, so "123" is dropped and "vk:123" kept. Duplicates merge in the set.
            if (id.is_string() && id.get<std::string>().find(':') != std::string::npos)
                settings.moderators.insert(id.get<std::string>());
        }
    }
    if (auto it = config.find("unproven_networks"); it != config.end() && it->is_array()) {
        for (const auto& code : *it) {
            // Codes are kept exactly as written and later compared whole, so "VK" would not cover
            // the network "vk".
            if (code.is_string() && !code.get<std::string>().empty())
                settings.unprovenNetworks.insert(code.get<std::string>());
        }
    }
    // Only the exact text "normal" relaxes the sync; any other string, "Normal" included, keeps
    // the wait for the disk.
    if (auto it = config.find("storage_sync"); it != config.end() && it->is_string())
        settings.storageSyncNormal = *it == "normal";
    if (auto it = config.find("storage_stage_times"); it != config.end() && it->is_boolean())
        settings.storageStageTimes = *it;
    readNumber(config, "storage_thread_priority", settings.storageThreadPriority);
    if (auto it = config.find("database"); it != config.end() && it->is_string()) settings.database = *it;
    readNumber(config, "database_connections", settings.databaseConnections);
    readNumber(config, "max_adopted_coins", settings.maxAdoptedCoins);
    readNumber(config, "max_friends", settings.maxFriends);
    readNumber(config, "max_receivers", settings.maxReceivers);
    readNumber(config, "max_notification_chars", settings.maxNotificationChars);
    readNumber(config, "mob_requests_per_minute", settings.mobRequestsPerMinute);
    readNumber(config, "mob_requests_per_minute_by_address", settings.mobRequestsPerMinuteByAddress);
    readNumber(config, "notifications_per_hour", settings.notificationsPerHour);
    readNumber(config, "max_command_bytes", settings.maxCommandBytes);
    readNumber(config, "max_bug_report_bytes", settings.maxBugReportBytes);
    readNumber(config, "bug_report_bytes_per_hour_by_address", settings.bugReportBytesPerHourByAddress);
    readNumber(config, "bug_reports_total_bytes", settings.bugReportsTotalBytes);
    readNumber(config, "game_requests_per_minute", settings.gameRequestsPerMinute);
    readNumber(config, "game_requests_per_minute_by_address", settings.gameRequestsPerMinuteByAddress);
    readNumber(config, "command_time_window_seconds", settings.commandTimeWindowSeconds);
    readNumber(config, "min_level_seconds", settings.minLevelSeconds);
    readNumber(config, "gifts_accepted_per_day", settings.giftsAcceptedPerDay);
    readNumber(config, "friends_unlock_location", settings.friendsUnlockLocation);
    // These four fill the nested `connections`, which `startGameServices` hands to the front as a
    // whole before it registers any page.
    readNumber(config, "max_connections", settings.connections.total);
    readNumber(config, "connections_per_address", settings.connections.perAddress);
    readNumber(config, "request_read_seconds", settings.connections.requestReadSeconds);
    readNumber(config, "stalled_connection_seconds", settings.connections.stalledSeconds);
    readText(config, "ok_app_id", settings.okAppId);
    readText(config, "ok_app_key", settings.okAppKey);
    readText(config, "ok_app_secret", settings.okAppSecret);
    readText(config, "ok_api", settings.okApiBase);
    readText(config, "vk_app_id", settings.vkAppId);
    readText(config, "vk_app_secret", settings.vkAppSecret);
    readText(config, "vk_service_key", settings.vkServiceKey);
    readText(config, "vk_api", settings.vkApiBase);
    readText(config, "mm_app_id", settings.mmAppId);
    readText(config, "mm_secret_key", settings.mmSecretKey);
    readText(config, "mm_api", settings.mmApiBase);
    return settings;
}

// `error` is cleared first, so a caller can judge the outcome by it alone; the returned defaults
// look the same after a failure as without a config.
GameSettings readGameSettings(const std::filesystem::path& file, std::string& error) {
    error.clear();
    // No path means no config was asked for, which is no error. A path that was given must open.
    if (file.empty()) return {};
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read config file " + file.string();
        return {};
    }
    // With exceptions off, broken syntax gives a discarded value, which is not an object either;
    // so the check below catches both bad JSON and a top-level array or number.
    nlohmann::json config = nlohmann::json::parse(in, nullptr, false);
    if (!config.is_object()) {
        error = "config file " + file.string() + " is not a JSON object";
        return {};
    }
    return gameSettingsFrom(config);
}

}  // namespace nestora::server
