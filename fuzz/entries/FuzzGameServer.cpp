// The game server's command page without HTTP: the form field `data` up to and through the
// command handlers, over a store in the scratch folder.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "fuzz/entries/FuzzEntries.h"
#include "fuzz/entries/FuzzSupport.h"
#include "protocol/WireCodec.h"
#include "server/game/GameServer.h"
#include "server/storage/SqliteStorage.h"

namespace nestora::fuzz {

namespace {

constexpr const char* kDeviceKey = "fuzz-device-key";
constexpr int kPlayers = 3;

// Commands the fuzzer may pick by number, so signed inputs reach the handlers.
constexpr const char* kActs[] = {
    "auth",
    "check_synch",
    "updatemsg",
    "updateInfoUser",
    "refresh_money",
    "check_can_buy_discount",
    "new_game",
    "end_game",
    "level_top",
    "just_unlock_location",
    "validOpenLoc",
    "buy_booster",
    "buy_life",
    "buy_moves",
    "abortMoves",
    "buy_pets",
    "recover_life",
    "buy_amulet",
    "buyBest",
    "add_free_booster",
    "decrease_count_booster",
    "name",
    "chooseBird",
    "setNamePet",
    "validRenamePet",
    "petGiveFood",
    "petGiveToy",
    "resetTamagotchi",
    "request",
    "accept_gift",
    "send_api_request",
    "check_bonus_quest",
    "check_like_quest",
    "complete_bonus_quest",
    "reset",
};

struct Server {
    Server() {
        const auto dataDir = scratchFolder() / "game-server";
        storage = std::make_unique<server::SqliteStorage>(
            server::SqliteStorageOptions{dataDir, server::SqliteSync::Normal});
        std::string error;
        auto tables = server::GameTables::load(
            std::filesystem::path(NESTORA_SOURCE_DIR) / "content" / "data" / "figures", error);
        if (!tables) {
            fail("the game tables do not load: " + error);
            return;
        }
        // The fuzzer's players are VK ids no network proves.
        server::GameSettings settings;
        settings.unprovenNetworks = {"vk"};
        game = std::make_unique<server::GameServer>(
            *storage, std::move(*tables), std::move(settings), [](const std::string&) {},
            [] { return std::int64_t{1767225600}; });
        for (int i = 0; i < kPlayers; ++i) keys[i] = logIn("p" + std::to_string(i));
    }
    // The signing key a login from the fuzzer's device hands out (the same one on every run
    // over the same scratch store).
    std::string logIn(const std::string& userId) {
        nlohmann::json fields = {{"device_key", kDeviceKey}};
        EnvelopeIdentity identity{std::string("vkm"), userId, 1767225600u};
        const auto answer =
            game->handle(WireCodec::sealCommand("auth", fields, identity, kDeviceKey).data, "fuzz");
        const auto reply = nlohmann::json::parse(WireCodec::decodeReply(answer.body), nullptr, false);
        if (!reply.is_object() || !reply.contains("auth_key")) fail("the fuzzer's login got no key");
        return reply.is_object() ? reply.value("auth_key", "") : "";
    }
    std::unique_ptr<server::SqliteStorage> storage;
    std::unique_ptr<server::GameServer> game;
    std::string keys[kPlayers];
};

Server& gameServer() {
    static Server server;
    return server;
}

// Every answer is a status the client knows and, unless the signature was wrong, a Base64
// reply holding one JSON object.
void checkAnswer(const server::GameAnswer& answer, bool signedByUs) {
    check(answer.status == 200 || answer.status == 400,
          "the command page answered status " + std::to_string(answer.status));
    if (answer.body.empty()) {
        check(!signedByUs && answer.status == 200, "a correctly signed command got an empty answer");
        return;
    }
    const auto reply = nlohmann::json::parse(WireCodec::decodeReply(answer.body), nullptr, false);
    check(reply.is_object(), "a reply body is not a JSON object");
}

}  // namespace

int fuzzGameServer(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    Server& server = gameServer();
    if (!server.game) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::uint8_t mode = data[0];
    if (mode % 2 == 0) {
        // The form field as it came in: mostly refused before any handler runs.
        checkAnswer(server.game->handle(std::string(rest), "fuzz"), false);
        return 0;
    }
    // The fields of a command the server accepts as signed: the handlers see fuzzed values.
    // The wire carries one byte per character, so the fields are taken as they arrive.
    const nlohmann::json parsed = nlohmann::json::parse(rest, nullptr, false);
    if (!parsed.is_object()) return 0;
    auto arrived = WireCodec::decodeRecord(WireCodec::encodeRecord(parsed));
    if (!arrived) return 0;
    nlohmann::json fields = std::move(*arrived);
    const std::string act = kActs[(mode / 2) % std::size(kActs)];
    const int player = (mode / 2) % kPlayers;
    const std::string userId = "p" + std::to_string(player);
    EnvelopeIdentity identity{std::string("vkm"), userId, 1767225600u};
    const SealedCommand sealed = WireCodec::sealCommand(act, fields, identity, server.keys[player]);
    checkAnswer(server.game->handle(sealed.data, "fuzz"), true);
    return 0;
}

}  // namespace nestora::fuzz
