#pragma once
// The client of the mob server, which keeps the progress of players without a social network.

#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace nestora {

/// Static client of the mob server. It sends the device's progress (keyed by the device id
/// and the game-service player id), takes the progress the server holds, decides between the
/// two or lets the player choose, and relays pushes to friends. Its commands are unsigned and
/// always go out directly, never through the resend queue. Every reply, whatever command it
/// answers, reaches the callback of the latest `auth`.
class ConnectMobServer final {
public:
    ConnectMobServer() = delete;

    static inline const std::string COMMAND_AUTH_MOB = "auth_mob";
    static inline const std::string COMMAND_UPDATE_DATA_USER = "update_data_user";
    static inline const std::string CLEAR_GC_DATA = "clear_gc_data";
    static inline const std::string COMMAND_MIGRATION_TO_SOC = "migrationToSoc";
    static inline const std::string SEND_NOTIFICATION = "send_notification";
    static inline const std::string COMMAND_SEND_NEW_USER = "sendNEwUser";

    /// What the client needs of the player's profile and of the screens. The defaults are the
    /// profile's; the progress choice and the push token wait for the dialog manager and the
    /// notifications (without a choice to offer, the device keeps its own progress).
    struct Hooks {
        /// The local-progress record (the same record the game server receives).
        std::function<nlohmann::json()> collectUserData;
        /// The device has won levels of its own.
        std::function<bool()> hasLocalLevels;
        /// Writes a server progress record into the stores: lives, life time, maximum lives,
        /// coins, total stars, won levels and the position, boosters, amulets.
        std::function<void(const nlohmann::json&)> applyServerProgress;
        /// Starts the device afresh: empties the game-service store, makes a new player with
        /// its prices, reloads levels, boosters and amulets and saves the player.
        std::function<void()> startAfresh;
        /// Marks in the offline store that the first social login has happened.
        std::function<void()> setFirstConnect;
        /// Opens the progress choice with the server's record; `chosen` runs when the player
        /// has confirmed a choice.
        std::function<void(const nlohmann::json& serverProgress, std::function<void()> chosen)>
            openChoiceDialog;
        /// The device reports the network reachable.
        std::function<bool()> isInternet;
        /// The game-service player id; empty when nobody is logged in to the service.
        std::function<std::string()> gcID;
        /// Registers a push token.
        std::function<void(const std::string&)> sendPushToken;
    };
    static Hooks& hooks();

    /// Set when device progress has moved to a social account; nothing sets it yet.
    static inline bool isMigrationToSoc = false;

    /// Synchronises the device with the mob server. The callback gets true when progress was
    /// synchronised (server progress applied or the choice confirmed), false when the device
    /// keeps its own. Not quiet: the connecting overlay shows meanwhile (the callers remove it).
    static void auth(std::function<void(bool)> callback, bool quiet = true);
    /// Sends the device's progress.
    static void updateDataUser();
    /// Applies a server progress record and saves everything.
    static void saveGCData(const nlohmann::json& serverProgress);
    /// Tells the server to forget the device's game-service progress.
    static void clearData();
    /// Tells the server the device's progress moved to a social account.
    static void migrationToSoc();
    /// Asks the server to push a text to friends (ids comma-separated); only with a network.
    static void sendNotification(const std::string& toUserIds, const std::string& message);

    /// The game-service player id taken at the latest accepted `auth`.
    static const std::optional<std::string>& gcId() { return _gcID; }

    /// Forgets the callback, the id, the flag and the hooks, for tests.
    static void resetForTests();

private:
    /// Which key signs a request: the device's (its record's) or the player's login key.
    enum class SignedBy { DeviceKey, LoginKey };
    static void send(const std::string& command, nlohmann::json fields, bool handleReply = true,
                     SignedBy signer = SignedBy::DeviceKey);
    static nlohmann::json progressFields();
    static nlohmann::json deviceFields();
    static void onReply(const std::string& text);
    static void onSync(const nlohmann::json& sync);
    static void callBack(bool synchronised);

    static inline std::function<void(bool)> _callback;
    static inline std::optional<std::string> _gcID;
};

}  // namespace nestora
