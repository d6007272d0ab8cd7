#pragma once
// Where the profile keeps its local records.

#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace nestora {

/// The two kinds of local store the profile writes: the routed store of the active player
/// (progress: "dataUser", "UserLevels", ...) and the project store that never follows the
/// routing ("firstLoad", "reservLife", ...). Both read the project store "vintor" until the
/// routing facade takes them over through the hooks.
class ProfileStore {
public:
    ProfileStore() = delete;

    static std::optional<nlohmann::json> getSetting(const std::string& key);
    static void setSetting(const std::string& key, nlohmann::json value);
    static std::optional<nlohmann::json> getSettingOfflineData(const std::string& key);
    static void setSettingOfflineData(const std::string& key, nlohmann::json value);

    /// Replacements of the four operations (any left empty keeps the project store).
    struct Hooks {
        std::function<std::optional<nlohmann::json>(const std::string&)> getRouted;
        std::function<void(const std::string&, nlohmann::json)> setRouted;
        std::function<std::optional<nlohmann::json>(const std::string&)> getOffline;
        std::function<void(const std::string&, nlohmann::json)> setOffline;
    };
    static Hooks& hooks();
    static void resetForTests();
};

}  // namespace nestora
