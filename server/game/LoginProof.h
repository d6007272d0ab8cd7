#pragma once
// Who may speak as a player id: the signing key issued at the first login, and the device keys
// that may ask for it again.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

#include "server/game/GameSettings.h"
#include "server/http/HttpFront.h"
#include "server/storage/Storage.h"

namespace nestora::server {

/// Random 128-bit signing key from the system's entropy, 32 lowercase hex digits.
std::string newLoginSecret();
/// Compares two secrets (or their hashes) in time that does not depend on where they differ.
bool sameSecret(std::string_view a, std::string_view b);
/// SHA-256 of the text, 64 lowercase hex digits (how device keys are kept).
std::string sha256Hex(std::string_view text);

/// What the proof decided about one command.
struct LoginDecision {
    enum class Outcome {
        Accepted,        ///< the command may run as the player
        WrongSignature,  ///< not signed with the player's key (nor, for a login, a device key)
        NewDevice,       ///< a login from a device key the player never logged in with
    };
    Outcome outcome = Outcome::WrongSignature;
    /// For a login: the player's signing key, to be handed to this client in the reply.
    std::optional<std::string> issuedSecret;
};

/// Binds every player id to a signing key only its own client holds. A command of a player
/// with a key must be signed with it. A login (`auth`) may instead be signed with the device
/// key it carries (`device_key`): the first one of a player id creates the player's key and
/// binds the device to it; a later one from a bound device gets the same key again (a
/// reinstall on the same machine). Another device is taken only with the social network's own
/// proof of the id (`soc_auth_key`, checked against the network's application secret of the
/// settings); it is then bound as well. Any other device is refused. Keys are never logged.
class LoginProof {
public:
    static constexpr size_t kMaxDeviceKeyChars = 128;

    LoginProof(Storage& storage, const GameSettings& settings, LogFn log)
        : storage_(storage), settings_(settings), log_(std::move(log)) {}

    LoginDecision check(const nlohmann::json& command, const std::string& act, const std::string& network,
                        const std::string& userId, std::int64_t now);

private:
    LoginDecision loginWithDeviceKey(const std::string& deviceKey, bool networkVouches,
                                     const std::string& network, const std::string& userId, std::int64_t now);
    /// True when the login carries the network's proof of the id and it holds.
    bool networkVouchesFor(const nlohmann::json& command, const std::string& network,
                           const std::string& userId);
    std::optional<std::string> knownSecret(const std::string& network, const std::string& userId);

    Storage& storage_;
    const GameSettings& settings_;
    LogFn log_;
};

}  // namespace nestora::server
