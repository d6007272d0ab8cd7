// The game server's cost of one command, from the form field to the reply body, on a store in a
// temporary folder: the player's own commands (on a snapshot of their state, written by the
// store's writer) and a resend answered with the stored reply (from memory once it is on the disk). The
// argument is the number of won levels the player has, which every state copy and level-end reply carries.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "protocol/WireCodec.h"
#include "server/game/GameServer.h"
#include "server/storage/SqliteStorage.h"

namespace {

using namespace nestora;
using namespace nestora::server;
namespace fs = std::filesystem;

constexpr const char* kDeviceKey = "bench-device-key";
constexpr std::int64_t kNow = 1767225600;
constexpr int kLevelsInLocation = 15;

// A game server over a fresh store, with one player who has won `levels` levels.
struct BenchServer {
    fs::path folder;
    std::unique_ptr<SqliteStorage> storage;
    std::unique_ptr<GameServer> game;
    std::int64_t rid = 0;

    explicit BenchServer(int levels) {
        char pattern[] = "/tmp/nestora-bench-XXXXXX";
        folder = ::mkdtemp(pattern);
        // Normal: the bench measures the work of a command, not the disk's sync time.
        storage = std::make_unique<SqliteStorage>(SqliteStorageOptions{folder, SqliteSync::Normal});
        std::string error;
        auto tables = GameTables::load(fs::path(NESTORA_SOURCE_DIR) / "content" / "data" / "figures", error);
        if (!tables) throw std::runtime_error(error);
        GameSettings settings;
        // One player sends far more than a client may: without this every command is refused.
        settings.gameRequestsPerMinute = 0;
        settings.gameRequestsPerMinuteByAddress = 0;
        settings.minLevelSeconds = 0;  // the bench's clock stands still
        game = std::make_unique<GameServer>(
            *storage, std::move(*tables), settings, [](const std::string&) {}, [] { return kNow; });
        // The login is signed with the device key it carries and hands out the player's key.
        key = kDeviceKey;
        const GameAnswer login =
            send("auth", {{"friends_list", ""}, {"udid", "bench"}, {"device_key", kDeviceKey}});
        key = nlohmann::json::parse(WireCodec::decodeReply(login.body)).at("auth_key").get<std::string>();
        send("debug_money", {});  // ignored for a non-moderator; warms the path
        for (int i = 0; i < levels; ++i) {
            send("new_game", {});
            send("end_game", {{"loc", i / kLevelsInLocation + 1},
                              {"level", i % kLevelsInLocation + 1},
                              {"score", 1000},
                              {"star", 3},
                              {"success", 1},
                              {"friends_list", ""}});
        }
    }
    ~BenchServer() {
        game.reset();
        storage.reset();
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    std::string seal(const std::string& act, nlohmann::json fields) {
        fields["rid"] = ++rid;
        EnvelopeIdentity identity{std::string("vkm"), "bench-player", static_cast<std::uint32_t>(kNow)};
        return WireCodec::sealCommand(act, fields, identity, key).data;
    }
    GameAnswer send(const std::string& act, nlohmann::json fields) {
        return game->handle(seal(act, fields), "bench");
    }
    std::string key;  ///< what commands are signed with
};

void BM_RefreshMoney(benchmark::State& state) {
    BenchServer server(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        const std::string data = server.seal("refresh_money", {});
        state.ResumeTiming();
        benchmark::DoNotOptimize(server.game->handle(data, "bench"));
    }
}
BENCHMARK(BM_RefreshMoney)->Arg(0)->Arg(60)->Arg(195);

// A level end replies with every won level: the largest reply of the common commands.
void BM_EndGameOfAWonLevel(benchmark::State& state) {
    BenchServer server(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        server.send("new_game", {});
        const std::string data = server.seal(
            "end_game",
            {{"loc", 1}, {"level", 1}, {"score", 900}, {"star", 3}, {"success", 1}, {"friends_list", ""}});
        state.ResumeTiming();
        benchmark::DoNotOptimize(server.game->handle(data, "bench"));
    }
}
BENCHMARK(BM_EndGameOfAWonLevel)->Arg(0)->Arg(60)->Arg(195);

void BM_ResentCommand(benchmark::State& state) {
    BenchServer server(static_cast<int>(state.range(0)));
    const std::string data = server.seal("refresh_money", {});
    server.game->handle(data, "bench");
    for (auto _ : state) benchmark::DoNotOptimize(server.game->handle(data, "bench"));
}
BENCHMARK(BM_ResentCommand)->Arg(0)->Arg(195);

}  // namespace

BENCHMARK_MAIN();
