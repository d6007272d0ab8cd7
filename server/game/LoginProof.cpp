/*
 * Decides whether a command is signed by the player it names, and hands out the login secrets that
 * sign later commands. The stored secret is tried first; only an "auth" command may fall back to a
 * device key, which must itself have signed the command. Any proof from the network is gathered
 * next, and a single storage transaction then reissues the secret, replaces it or refuses. Device
 * bindings remember whether they were made with such a proof, and moderator ids depend on that
 * mark.
 */
#include "server/game/LoginProof.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <stdexcept>

#include "protocol/NetworkLoginProof.h"
#include "protocol/WireCodec.h"
#include "server/game/JsonValues.h"

namespace nestora::server {

namespace {
// Writes two lowercase digits a byte, high half first, so the result is twice as long as the
// input: 0x3f becomes "3f".
std::string hex(const unsigned char* bytes, size_t size) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (size_t i = 0; i < size; ++i) {
        out.push_back(kDigits[bytes[i] >> 4]);
        out.push_back(kDigits[bytes[i] & 0x0f]);
    }
    return out;
}
}  // namespace

// The 16 random bytes come back as 32 hex characters.
std::string newLoginSecret() {
    std::array<unsigned char, 16> bytes{};
    // A key that could be guessed would be no proof: without entropy the login fails.
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1)
        throw std::runtime_error("no entropy for a login key");
    return hex(bytes.data(), bytes.size());
}

// CRYPTO_memcmp takes the same time wherever the contents differ, so timing does not show how much
// of a guess matched. The lengths must be compared first, because it reads a.size() bytes from
// both sides.
bool sameSecret(std::string_view a, std::string_view b) {
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

// The buffer fits the largest digest OpenSSL has; `length` reports the bytes really used, 32 for
// SHA-256, which gives 64 characters.
std::string sha256Hex(std::string_view text) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest.data(), &length, EVP_sha256(), nullptr);
    return hex(digest.data(), length);
}

// Asks the cached record, then the storage's snapshot, then a transaction. The first source that
// has the player settles it: a cached record without a secret gives none and the search does not
// go on.
std::optional<std::string> LoginProof::knownSecret(const std::string& network, const std::string& userId,
                                                   const PlayerRecord* cached) {
    if (cached != nullptr) return cached->loginSecret;
    if (auto snapshot = storage_.snapshot(network, userId)) return snapshot->player.loginSecret;
    return storage_.transact([&](StorageTransaction& tx) -> std::optional<std::string> {
        auto player = tx.findPlayerByNetwork(network, userId);
        return player ? player->loginSecret : std::nullopt;
    });
}

LoginDecision LoginProof::check(const nlohmann::json& command, const std::string& act,
                                const std::string& network, const std::string& userId, std::int64_t now,
                                const PlayerRecord* cached) {
    using Outcome = LoginDecision::Outcome;
    // The accepted result carries no secret, since the sender has just signed with it. A moderator
    // whose bindings are not all proved is refused right here, even for an "auth" command.
    if (auto secret = knownSecret(network, userId, cached);
        secret && WireCodec::verifyRequestSig(command, *secret)) {
        if (!moderatorKeyProved(network, userId)) return {Outcome::Refused, std::nullopt};
        return {Outcome::Accepted, std::nullopt};
    }
    if (act != "auth") return {Outcome::WrongSignature, std::nullopt};
    const std::string deviceKey = textField(command, "device_key");
    // The length is limited before the key is used to compute a signature. The signature shows
    // that the sender holds the key sent along, not that the key belongs to this player; that is
    // settled by the bindings later.
    if (deviceKey.empty() || deviceKey.size() > kMaxDeviceKeyChars ||
        !WireCodec::verifyRequestSig(command, deviceKey))
        return {Outcome::WrongSignature, std::nullopt};
    NetworkProof proof = networkProof(command, network, userId);
    // The token is a second chance when the first proof does not hold. If it has nothing to say
    // (None), the earlier result stands, so Fails stays Fails.
    if (proof != NetworkProof::Holds) {
        if (const NetworkProof byToken = tokenProof(command, network, userId, deviceKey);
            byToken != NetworkProof::None)
            proof = byToken;
    }
    return loginWithDeviceKey(deviceKey, proof, network, userId, now);
}

// Other players pass without a storage access. For a moderator, a player missing from storage
// counts as not proved.
bool LoginProof::moderatorKeyProved(const std::string& network, const std::string& userId) {
    if (!settings_.isModerator(network, userId)) return true;
    // A key taken before moderator ids needed a proof must not keep the rights.
    const bool proved = storage_.transact([&](StorageTransaction& tx) {
        auto player = tx.findPlayerByNetwork(network, userId);
        return player && tx.onlyProvedDeviceKeys(player->id);
    });
    if (!proved)
        log_("game: command of moderator " + network + ":" + userId +
             " refused: its key was issued without the network's proof (a proved login issues a new one)");
    return proved;
}

LoginProof::NetworkProof LoginProof::networkProof(const nlohmann::json& command, const std::string& network,
                                                  const std::string& userId) {
    // None means that no proof was shown, Fails that one was shown but could not be confirmed.
    // Login treats the two alike, as it tests only for Holds.
    const std::string shown = textField(command, "soc_auth_key");
    if (shown.empty()) return NetworkProof::None;
    const auto app = settings_.networkApp(network);
    if (!app) {
        log_("game: login of " + network + ":" + userId +
             " carries a network proof, but no application of that network is configured");
        return NetworkProof::Fails;
    }
    // The expected proof is computed anew for this userId with the application's secret and
    // compared in constant time.
    if (sameSecret(shown, networkLoginProof(app->appId, userId, app->appSecret))) return NetworkProof::Holds;
    log_("game: login of " + network + ":" + userId + " carries a network proof that does not hold");
    return NetworkProof::Fails;
}

LoginProof::NetworkProof LoginProof::tokenProof(const nlohmann::json& command, const std::string& network,
                                                const std::string& userId, const std::string& deviceKey) {
    const std::string token = textField(command, "soc_token");
    // Only "vk" and "mm" have a token checker here; for another network the token is ignored
    // rather than counted as a failure.
    const bool checkable =
        (network == "vk" && vkTokens_.available()) || (network == "mm" && mmTokens_.available());
    if (token.empty() || !checkable) return NetworkProof::None;
    // The network is asked only where its word changes something: not for a proved device.
    const std::string keyHash = sha256Hex(deviceKey);
    // A login secret is required besides the proved binding: without one the login is handled as a
    // first login, where the network's word still matters.
    const bool boundWithProof = storage_.transact([&](StorageTransaction& tx) {
        const auto player = tx.findPlayerByNetwork(network, userId);
        return player && player->loginSecret &&
               tx.deviceKeyBinding(player->id, keyHash) == DeviceKeyBinding::Proved;
    });
    if (boundWithProof) return NetworkProof::None;
    // This runs after the transaction above has ended and before the login's own begins, so
    // neither is held open while the token is checked.
    const TokenVerdict verdict =
        network == "vk" ? vkTokens_.check(token, userId) : mmTokens_.check(token, userId);
    if (verdict.holds) return NetworkProof::Holds;
    log_("game: token check of " + network + ":" + userId + " failed: " + verdict.why);
    return NetworkProof::Fails;
}

// Returns the reason for a refusal; an empty text lets the login through. The order matters:
// moderator ids are refused before the exceptions for an empty network or a listed one can apply.
std::string LoginProof::whyUnprovenFirstLoginRefused(const std::string& network,
                                                     const std::string& userId) const {
    const bool checkable =
        settings_.networkApp(network).has_value() || (network == "mm" && mmTokens_.available());
    if (settings_.isModerator(network, userId))
        return checkable ? "a moderator id is taken only with the network's proof"
                         : "a moderator id is taken only with the network's proof, and no application of "
                           "that network is configured to check one";
    // A player without a network is known by the device key alone: its first use binds it.
    if (network.empty()) return {};
    // Tested before the setting below, so listing a network as unproven does not waive a proof
    // that can be checked.
    if (checkable) return "the network's proof of the id is missing or does not hold";
    if (settings_.takesUnprovenFirstLogin(network)) return {};
    return "no application of that network is configured to prove the id, and \"unproven_networks\" does "
           "not name it";
}

// Expects to run inside the caller's transaction, so the player, the secret and the device binding
// are written together. It serves both an unknown player and a known one who has no login secret
// yet.
LoginDecision LoginProof::firstLogin(StorageTransaction& tx, const std::string& keyHash, NetworkProof proof,
                                     const std::string& network, const std::string& userId,
                                     std::int64_t now) {
    const std::string who = network + ":" + userId;
    const bool proved = proof == NetworkProof::Holds;
    if (!proved) {
        if (const std::string why = whyUnprovenFirstLoginRefused(network, userId); !why.empty()) {
            log_("game: first login of " + who + " refused: " + why);
            return {LoginDecision::Outcome::Refused, std::nullopt};
        }
    }
    // A new player, or one from before the proof (or a friend's record made by a present).
    const PlayerRecord player = tx.findOrCreatePlayerByNetwork(network, userId, now);
    std::string secret = newLoginSecret();
    tx.setLoginSecret(player.id, secret);
    // Only the hash of the device key is passed to storage. The `proved` mark set here decides
    // later whether a network proof replaces the secret and whether the device is enough for a
    // moderator.
    tx.bindDeviceKey(player.id, keyHash, now, proved);
    log_("game: login key issued to " + who + (proved ? ", proved by the network" : ""));
    return {LoginDecision::Outcome::Accepted, std::move(secret)};
}

// Tries the cases in a fixed order: no secret yet, a proof that overrides unproved bindings, a
// device already known, a proved new device, and otherwise refusal. Reading the bindings and
// changing them share one transaction, so the decision rests on the state it changes.
LoginDecision LoginProof::loginWithDeviceKey(const std::string& deviceKey, NetworkProof proof,
                                             const std::string& network, const std::string& userId,
                                             std::int64_t now) {
    using Outcome = LoginDecision::Outcome;
    const std::string keyHash = sha256Hex(deviceKey);
    const std::string who = network + ":" + userId;
    const bool proved = proof == NetworkProof::Holds;
    return storage_.transact([&](StorageTransaction& tx) -> LoginDecision {
        const auto player = tx.findPlayerByNetwork(network, userId);
        if (!player || !player->loginSecret) return firstLogin(tx, keyHash, proof, network, userId, now);
        // One unproved binding is enough to come here, even if the present device is already bound
        // with a proof.
        if (proved && !tx.onlyProvedDeviceKeys(player->id)) {
            // Whoever took the id before its owner proved it loses it: their device and key.
            const int unbound = tx.unbindUnprovedDeviceKeys(player->id);
            // The secret changes along with the bindings, because an unbound device may still hold
            // the old one. The present device is then bound again as proved, as its own binding
            // may have been among those removed.
            std::string secret = newLoginSecret();
            tx.setLoginSecret(player->id, secret);
            tx.bindDeviceKey(player->id, keyHash, now, true);
            log_("game: login of " + who + " proved by the network: " + std::to_string(unbound) +
                 " device keys bound without a proof unbound, a new login key issued");
            return {Outcome::Accepted, std::move(secret)};
        }
        const DeviceKeyBinding binding = tx.deviceKeyBinding(player->id, keyHash);
        const bool moderator = settings_.isModerator(network, userId);
        // An unproved binding is enough for an ordinary player but not for a moderator. The stored
        // secret is handed out unchanged, so the player's other devices keep working.
        if (binding == DeviceKeyBinding::Proved || (binding == DeviceKeyBinding::Unproved && !moderator)) {
            log_("game: login key issued again to " + who + " on a device it logged in from");
            return {Outcome::Accepted, player->loginSecret};
        }
        // The bindings made so far are all proved at this point, so the secret need not change:
        // the new device gets the same one as the others.
        if (proved) {
            // The network says who this is: the player's new machine (or its new machine id).
            tx.bindDeviceKey(player->id, keyHash, now, true);
            log_("game: login key issued to " + who + " on a new device, proved by the network");
            return {Outcome::Accepted, player->loginSecret};
        }
        // Both cases are refused alike, and the caller sees no difference; only the log tells them
        // apart.
        if (binding == DeviceKeyBinding::Unproved)
            log_("game: login of moderator " + who +
                 " refused: its device was bound without the network's proof");
        else
            log_("game: login of " + who + " from a device it never logged in from refused");
        return {Outcome::Refused, std::nullopt};
    });
}

}  // namespace nestora::server
