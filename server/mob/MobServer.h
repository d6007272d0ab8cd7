#pragma once
// The mob server: device progress for players without a social network, push tokens, friends'
// notifications and the bug-report uploads.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "server/game/GameServer.h"
#include "server/game/GameSettings.h"
#include "server/http/HttpFront.h"
#include "server/mob/RateLimiter.h"
#include "server/storage/Storage.h"

namespace nestora::server {

/// An HTTP answer of a mob-server page.
struct MobAnswer {
    int status = 200;
    std::string body;
    std::string contentType = "text/plain";
};

/// The push-token fields of a "tokenSave.php" request, and `sig`: the signature of the other
/// ten, as a command's, with the login key of the player `soc`:`uid`.
struct TokenFields {
    std::string token, isint, tz, soc, uid, name, sex, bd, l, pl, sig;
};

/// The mob server's pages. Commands are unsigned: every id is checked for its form and the
/// requests of each device id and each address are rate limited.
class MobServer {
public:
    MobServer(Storage& storage, GameSettings settings, std::filesystem::path dataDir, LogFn log,
              NowFn now = systemNow);

    /// POST "index.php": the form field `data`.
    MobAnswer command(const std::string& data, const std::string& remoteAddress);
    /// GET "tokenSave.php": "ok" once the token is stored; 403 unless the player signed it.
    MobAnswer saveToken(const TokenFields& fields, const std::string& remoteAddress);
    /// POST "bugreports/backend/upload.php": the name field and the file's bytes.
    MobAnswer upload(const std::string& name, const std::string& content, const std::string& remoteAddress);
    /// GET of one uploaded log under "bugreports/backend/logs/".
    MobAnswer log(const std::string& nameUnderLogs);

    /// True for a report name the client forms: "logs/" + UTC date + "/" + user id + "(" +
    /// local time + ").txt".
    static bool isReportName(const std::string& name);
    /// The folder holding "logs/".
    std::filesystem::path reportsDir() const { return dataDir_ / "bugreports"; }

private:
    /// The reply of a progress command of a device proving `keyHash`; none when the device's
    /// record is bound to another key.
    std::optional<nlohmann::json> progressCommand(const std::string& act, const nlohmann::json& command,
                                                  const std::string& udid, const std::string& keyHash);
    nlohmann::json notification(const nlohmann::json& command);
    /// True when the token's fields are signed with the login key of the player they name.
    bool signedByItsPlayer(const TokenFields& fields);
    /// Deletes the oldest reports until one of `bytes` fits the disk quota; false when the
    /// store failed.
    bool makeRoomForReport(std::int64_t bytes);
    MobAnswer refuse(int status, const std::string& why, const std::string& remoteAddress);

    Storage& storage_;
    GameSettings settings_;
    std::filesystem::path dataDir_;
    LogFn log_;
    NowFn now_;
    RateLimiter perMinute_{60};
    RateLimiter perHour_{3600};
    RateLimiter uploadBytes_{3600};  ///< bug-report bytes per address and hour
};

/// Registers the mob server's pages under "/nestora_mob_server/" ("urlList.json" belongs to
/// the update service).
std::shared_ptr<MobServer> registerMobServer(HttpFront& front, Storage& storage, GameSettings settings,
                                             std::filesystem::path dataDir, LogFn log, NowFn now = systemNow);

}  // namespace nestora::server
