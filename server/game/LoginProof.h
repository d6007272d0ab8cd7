#pragma once
// Who may speak as a player id: the signing key issued at the first login, and the device keys
// that may ask for it again.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

#include "server/game/GameSettings.h"
#include "server/game/MmTokenCheck.h"
#include "server/game/VkTokenCheck.h"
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
        Refused,         ///< signed, but not taken (why is logged): a login gets "login_refused"
    };
    Outcome outcome = Outcome::WrongSignature;
    /// For a login: the player's signing key, to be handed to this client in the reply.
    std::optional<std::string> issuedSecret;
};

/// Binds every player id to a signing key only its own client holds. A command of a player
/// with a key must be signed with it. A login (`auth`) may instead be signed with the device
/// key it carries (`device_key`). The first login of a network id needs the network's own
/// proof (`soc_auth_key`, checked against the network's application secret of the settings),
/// or, for VK and Mail.ru, the network's answer that the login's token (`soc_token`) is the id's, asked
/// only for a device not yet bound with a proof; unless the server cannot check that network
/// and the settings take its ids unproven; a
/// moderator id needs the proof always. The first login creates the player's key and binds the
/// device to it; a later one from a bound device gets the same key again (a reinstall on the
/// same machine); another device is taken only with the network's proof. A proved login
/// unbinds the device keys no proof came with and issues a new key, so that whoever took the
/// id first is locked out. Device keys and secrets are never logged.
class LoginProof {
public:
    static constexpr size_t kMaxDeviceKeyChars = 128;

    LoginProof(Storage& storage, const GameSettings& settings, LogFn log)
        : storage_(storage),
          settings_(settings),
          log_(std::move(log)),
          vkTokens_(settings),
          mmTokens_(settings) {}

    /// `cached` is the player as the store's memory holds it, when the caller has it at hand
    /// (its key is then not looked up again).
    LoginDecision check(const nlohmann::json& command, const std::string& act, const std::string& network,
                        const std::string& userId, std::int64_t now, const PlayerRecord* cached = nullptr);

private:
    /// What the login says of the network's proof of its id.
    enum class NetworkProof { None, Holds, Fails };

    LoginDecision loginWithDeviceKey(const std::string& deviceKey, NetworkProof proof,
                                     const std::string& network, const std::string& userId, std::int64_t now);
    /// The first login of an id, or a refusal (logged) when it may not go without a proof.
    LoginDecision firstLogin(StorageTransaction& tx, const std::string& keyHash, NetworkProof proof,
                             const std::string& network, const std::string& userId, std::int64_t now);
    /// Why a first login without the network's proof is not taken; empty when it is.
    std::string whyUnprovenFirstLoginRefused(const std::string& network, const std::string& userId) const;
    NetworkProof networkProof(const nlohmann::json& command, const std::string& network,
                              const std::string& userId);
    /// The network's word (VK's, Mail.ru's) on the login's token, for a device the id has no
    /// proved binding of.
    NetworkProof tokenProof(const nlohmann::json& command, const std::string& network,
                            const std::string& userId, const std::string& deviceKey);
    /// False (and logged) for a moderator whose key was issued without the network's proof.
    bool moderatorKeyProved(const std::string& network, const std::string& userId);
    std::optional<std::string> knownSecret(const std::string& network, const std::string& userId,
                                           const PlayerRecord* cached);

    Storage& storage_;
    const GameSettings& settings_;
    LogFn log_;
    VkTokenCheck vkTokens_;
    MmTokenCheck mmTokens_;
};

}  // namespace nestora::server
