#pragma once
// Operator settings of the game and mob servers, read from the --config file.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "server/http/ConnectionLimits.h"

namespace nestora::server {

/// A social network's application as the server knows it: the id and the secret the network
/// makes its users' login proofs with.
struct NetworkApp {
    std::string appId;
    std::string appSecret;
};

/// The offers the server makes of its own accord, each off unless the settings name it.
struct ShopOffers {
    /// "discount_offer": a one-time pack of `egg` eggs for the price text `real` (`eggWas`: the
    /// eggs that price bought before, 0 for none) to a player whose last egg grant, or first
    /// login, is at least `afterDays` days old.
    struct Discount {
        std::int64_t afterDays = 0;
        std::string real;
        std::int64_t egg = 0;
        std::int64_t eggWas = 0;
    };
    std::optional<Discount> discount;
    int saleHours = 0;             ///< "sale_hours": the timed sale's length beside the offer (0: none)
    bool happySale = false;        ///< "happy_sale": the sale sign's happy caption
    bool bestResultBonus = false;  ///< "best_result_bonus": a better win earns the "bestResult" price
    /// "holiday_gift" {from, to} as "MM-DD" (UTC days, both included; from after to spans the
    /// new year): the first login in the period credits the holiday boosters.
    std::optional<std::pair<std::string, std::string>> holidayGift;
};

/// What the operator configures for the game and mob servers. Secrets in it are never logged.
struct GameSettings {
    std::set<std::string> moderators;  ///< "network:id" ("vk:123"); bare ids are ignored
    bool debugDeployment = false;      ///< sends "moderators" to the client
    /// The game server starts without the level files' star points (every won level's stars go
    /// unchecked); off, it refuses to start without them.
    bool levelStarsOptional = false;
    /// "development_store": the store command `store_grant_pack` credits egg packs without a
    /// payment (tests and the play script's local server); off in every real deployment.
    bool developmentStore = false;
    std::int64_t maxAdoptedCoins = 100000;                  ///< coins a first-contact progress may bring
    int maxFriends = 500;                                   ///< ids kept from a friends list
    int maxReceivers = 50;                                  ///< ids one request may name
    int maxNotificationChars = 256;                         ///< length cap of a notification text
    int mobRequestsPerMinute = 30;                          ///< mob-server requests per device id and minute
    int mobRequestsPerMinuteByAddress = 600;                ///< and per address
    int notificationsPerHour = 60;                          ///< notifications one sender may send
    std::int64_t maxCommandBytes = 1 << 20;                 ///< largest command body (413 beyond, unread)
    std::int64_t maxBugReportBytes = 2 << 20;               ///< largest accepted log upload
    std::int64_t bugReportBytesPerHourByAddress = 8 << 20;  ///< uploads of one address an hour (0: no limit)
    std::int64_t bugReportsTotalBytes = 256
                                        << 20;  ///< disk the reports may take, the oldest go (0: no limit)
    int gameRequestsPerMinute = 300;            ///< game-server commands per player and minute (0: no limit)
    int gameRequestsPerMinuteByAddress = 6000;  ///< and per address (0: no limit)
    /// A command without a request id is refused when its `time` is further than this from the
    /// server's clock (a recorded body played again later); 0 turns the check off.
    int commandTimeWindowSeconds = 600;
    /// The shortest play of a level the server takes (between its "new_game" and "end_game",
    /// by the commands' `time`); 0 turns the check off (a load run).
    int minLevelSeconds = 5;
    /// The Odnoklassniki application behind "okAuth.php"; without a secret the code exchange
    /// is not offered. The secret is never logged.
    std::string okAppId, okAppKey, okAppSecret;
    std::string okApiBase = "https://api.ok.ru";  ///< where the code is exchanged
    /// The VK application: its users' launch parameters carry the network's proof of their id
    /// (`auth_key`), made with this secret. The secret is never logged.
    std::string vkAppId, vkAppSecret;
    /// "vk_service_key": the application's service key, with which the server asks VK whose a
    /// mobile login's token is ("" : no such check). Never logged.
    std::string vkServiceKey;
    std::string vkApiBase = "https://api.vk.com";  ///< "vk_api": where that check goes
    /// The Mail.ru application ("mm_app_id", "mm_secret_key"), with which the server asks
    /// Mail.ru whose a mobile login's token is ("" : no such check). The key is never logged.
    std::string mmAppId, mmSecretKey;
    std::string mmApiBase = "http://www.appsmail.ru";  ///< "mm_api": where that check goes
    /// Networks whose ids may log in for the first time without the network's proof, when the
    /// server has no application of that network to check one ("unproven_networks", "vk",
    /// "ok", "mm"; none by default). Whoever names an unused id of such a network takes it.
    std::set<std::string> unprovenNetworks;
    /// "storage_sync": "normal" commits to the operating system only (survives a killed server,
    /// not a power cut); the default waits for the disk.
    bool storageSyncNormal = false;
    /// "storage_stage_times": true writes histograms of where the store's time went to stderr
    /// when the server stops (for load measurements; off by default).
    bool storageStageTimes = false;
    /// "storage_thread_priority": above 0, the store's writer and log syncer run at that
    /// real-time priority (1 to 99) when the server has the right to; 0 (the default) leaves
    /// them as every other thread.
    int storageThreadPriority = 0;
    /// "database": a PostgreSQL address that several instances share (`--database` wins over
    /// it); empty keeps the SQLite file of the data folder. It may carry a password: never logged.
    std::string database;
    /// "database_connections": connections each instance keeps open to PostgreSQL at most.
    int databaseConnections = 16;

    ShopOffers offers;

    /// Gifts that credit a life or coins one player may accept in a UTC day (0: no limit).
    int giftsAcceptedPerDay = 100;
    /// Friends' keys ("episode" gifts taken) that open the next location for a player locked at
    /// the current one (0: friends cannot open locations).
    int friendsUnlockLocation = 3;
    /// Bounds on the HTTP front's connections (all services share it).
    ConnectionLimits connections;

    bool isModerator(const std::string& network, const std::string& userId) const;
    /// The application of a network code ("vk", "ok") whose secret proves its users' ids, or
    /// nothing when the operator configured none (then no proof of that network is taken).
    std::optional<NetworkApp> networkApp(const std::string& network) const;
    /// True when a first login of the network may go without a proof: a network the server
    /// cannot check, named in `unprovenNetworks`.
    bool takesUnprovenFirstLogin(const std::string& network) const;
};

/// The settings inside the config file's JSON object (the keys "moderators",
/// "debug" and the limits); other keys belong to other services and are left alone. A missing
/// file gives the defaults; an unreadable one is reported in `error`.
GameSettings readGameSettings(const std::filesystem::path& file, std::string& error);
/// The same, from a JSON object already read.
GameSettings gameSettingsFrom(const nlohmann::json& config);

}  // namespace nestora::server
