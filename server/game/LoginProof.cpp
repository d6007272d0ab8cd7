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

std::string newLoginSecret() {
    std::array<unsigned char, 16> bytes{};
    // A key that could be guessed would be no proof: without entropy the login fails.
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1)
        throw std::runtime_error("no entropy for a login key");
    return hex(bytes.data(), bytes.size());
}

bool sameSecret(std::string_view a, std::string_view b) {
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string sha256Hex(std::string_view text) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest.data(), &length, EVP_sha256(), nullptr);
    return hex(digest.data(), length);
}

std::optional<std::string> LoginProof::knownSecret(const std::string& network, const std::string& userId) {
    if (auto snapshot = storage_.snapshot(network, userId)) return snapshot->player.loginSecret;
    return storage_.transact([&](StorageTransaction& tx) -> std::optional<std::string> {
        auto player = tx.findPlayerByNetwork(network, userId);
        return player ? player->loginSecret : std::nullopt;
    });
}

LoginDecision LoginProof::check(const nlohmann::json& command, const std::string& act,
                                const std::string& network, const std::string& userId, std::int64_t now) {
    using Outcome = LoginDecision::Outcome;
    if (auto secret = knownSecret(network, userId); secret && WireCodec::verifyRequestSig(command, *secret))
        return {Outcome::Accepted, std::nullopt};
    if (act != "auth") return {Outcome::WrongSignature, std::nullopt};
    const std::string deviceKey = textField(command, "device_key");
    if (deviceKey.empty() || deviceKey.size() > kMaxDeviceKeyChars ||
        !WireCodec::verifyRequestSig(command, deviceKey))
        return {Outcome::WrongSignature, std::nullopt};
    return loginWithDeviceKey(deviceKey, networkVouchesFor(command, network, userId), network, userId, now);
}

bool LoginProof::networkVouchesFor(const nlohmann::json& command, const std::string& network,
                                   const std::string& userId) {
    const std::string shown = textField(command, "soc_auth_key");
    if (shown.empty()) return false;
    const auto app = settings_.networkApp(network);
    if (!app) {
        log_("game: login of " + network + ":" + userId +
             " carries a network proof, but no application of that network is configured");
        return false;
    }
    if (sameSecret(shown, networkLoginProof(app->appId, userId, app->appSecret))) return true;
    log_("game: login of " + network + ":" + userId + " carries a network proof that does not hold");
    return false;
}

LoginDecision LoginProof::loginWithDeviceKey(const std::string& deviceKey, bool networkVouches,
                                             const std::string& network, const std::string& userId,
                                             std::int64_t now) {
    using Outcome = LoginDecision::Outcome;
    const std::string keyHash = sha256Hex(deviceKey);
    const std::string who = network + ":" + userId;
    return storage_.transact([&](StorageTransaction& tx) -> LoginDecision {
        PlayerRecord player = tx.findOrCreatePlayerByNetwork(network, userId, now);
        if (!player.loginSecret) {
            // The first login with the proof (a new player, or one from before it existed).
            std::string secret = newLoginSecret();
            tx.setLoginSecret(player.id, secret);
            tx.bindDeviceKey(player.id, keyHash, now);
            log_("game: login key issued to " + who);
            return {Outcome::Accepted, std::move(secret)};
        }
        if (tx.isDeviceKeyBound(player.id, keyHash)) {
            log_("game: login key issued again to " + who + " on a device it logged in from");
            return {Outcome::Accepted, player.loginSecret};
        }
        if (networkVouches) {
            // The network says who this is: the player's new machine (or its new machine id).
            tx.bindDeviceKey(player.id, keyHash, now);
            log_("game: login key issued to " + who + " on a new device, proved by the network");
            return {Outcome::Accepted, player.loginSecret};
        }
        log_("game: login of " + who + " from a device it never logged in from refused");
        return {Outcome::NewDevice, std::nullopt};
    });
}

}  // namespace nestora::server
