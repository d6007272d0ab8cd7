#pragma once
// The records the storage layer reads and writes.

#include <nlohmann/json.hpp>

#include "server/storage/WonLevels.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace nestora::server {

/// One player of the game server: found by network and network id, or, without a network, by
/// the device id.
struct PlayerRecord {
    std::int64_t id = 0;
    std::optional<std::string> network;        ///< network code as the `social` field carries it
    std::optional<std::string> networkUserId;  ///< the player's id in that network
    std::optional<std::string> deviceId;
    std::optional<std::string> achievementsId;
    std::int64_t created = 0;  ///< seconds since 1970
    /// The key the player's commands are signed with, issued at the first login; none for a
    /// player that never logged in with the proof. A secret: never logged or sent but to its
    /// own player's login.
    std::optional<std::string> loginSecret;
};

/// How a device key is bound to a player id.
enum class DeviceKeyBinding {
    None,      ///< never logged in as the player (or unbound since)
    Unproved,  ///< bound at a login that carried no network proof of the id
    Proved,    ///< bound at a login the network proved
};

/// The state the game server keeps for a player, one JSON object per group. A group that was
/// never saved reads as an empty object.
struct PlayerState {
    nlohmann::json user = nlohmann::json::object();      ///< the user record (coins, lives, map position)
    WonLevels levels;                                    ///< won levels, scores, stars (shared by copies)
    nlohmann::json boosters = nlohmann::json::object();  ///< booster counts
    nlohmann::json amulets = nlohmann::json::object();   ///< owned amulets
    nlohmann::json pet = nlohmann::json::object();       ///< the pet
    nlohmann::json social = nlohmann::json::object();    ///< mail, friend locks, thanks
    nlohmann::json extra = nlohmann::json::object();     ///< daily bonus, wheel, bonus tasks, the rest
};

/// What tells one command of a player from another: the request id (`rid`, a per-install
/// counter) and the device it came from, so that another device counting the same ids is
/// applied on its own. A client that names no device has the empty one.
struct RequestKey {
    RequestKey(std::int64_t requestId, std::string fromDevice = {})  // NOLINT: a bare id is a key
        : rid(requestId), device(std::move(fromDevice)) {}
    std::int64_t rid = 0;
    std::string device;
    bool operator==(const RequestKey&) const = default;
};

/// A command that was applied, with the reply it got, so that a second delivery gets the same.
struct AppliedCommand {
    std::string act;
    std::string reply;         ///< the reply body exactly as it was sent
    std::int64_t applied = 0;  ///< seconds since 1970
    std::string sig;           ///< the command's signature: a resend carries the same one
    /// `reply` as `packReply` packs it, when the caller packed it already (on its own thread,
    /// so that the store's writer need not); empty lets the store pack it. Not filled in when
    /// a command is read back.
    std::string packedReply;
    /// The reply as the caller keeps it, when it does (then `reply` is left empty): the store's
    /// memory of the player's last reply shares it instead of copying it while the group runs.
    /// Not filled in when a command is read back.
    std::shared_ptr<const std::string> sharedReply;

    /// The reply body, wherever it is kept.
    const std::string& replyText() const { return sharedReply ? *sharedReply : reply; }
};

/// The progress a device keeps on the mob server.
struct MobProgress {
    std::string deviceId;
    std::optional<std::string> achievementsId;
    nlohmann::json progress = nlohmann::json::object();  ///< the local-progress record
    bool migrated = false;                               ///< moved into a social network's player
    std::int64_t updated = 0;
    /// SHA-256 of the key the device signs its requests with, bound by its first signed
    /// request; none for a record made before requests were signed.
    std::optional<std::string> deviceKeyHash;
};

/// A device's push registration.
struct PushToken {
    std::string token;
    std::string network;
    std::string networkUserId;
    std::string platform;
    std::string timeZone;
    std::string name;
    std::string sex;
    std::string birthDate;
    std::string language;
    std::int64_t updated = 0;
};

/// An uploaded bug-report file under the logs folder.
struct BugReportFile {
    std::string name;  ///< the path under the logs folder
    std::int64_t size = 0;
    std::int64_t uploaded = 0;
};

}  // namespace nestora::server
