/*
 * Hands the server's tests a store to run on: an SQLite folder, or a fresh schema in a PostgreSQL
 * cluster run by a shell script. The script reports through files in a state folder, and what they
 * say travels up as an address and a reason. An empty address means that PostgreSQL cannot run
 * here, so a test asks available() before it calls open().
 */
#include "tests/server/support/TestStores.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <mutex>

#include "server/storage/PgConnection.h"
#include "server/storage/PgStorage.h"
#include "server/storage/SqliteStorage.h"

namespace nestora::server::test {

namespace {
std::string readLine(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

// On success `whyNot` is left as it was. An empty or absent `url` file counts as a failed start;
// the reason then comes from `missing`, or names the folder when that file is silent too.
std::string urlOf(const std::filesystem::path& state, std::string& whyNot) {
    std::string url = readLine(state / "url");
    if (url.empty()) {
        whyNot = readLine(state / "missing");
        if (whyNot.empty())
            whyNot = "the throwaway PostgreSQL cluster did not start (see " + state.string() + ")";
    }
    return url;
}
}  // namespace

ThrowawayCluster::ThrowawayCluster(std::filesystem::path state) : state_(std::move(state)) {
    std::system(script("start").c_str());  // its outcome is in the state folder
    url_ = urlOf(state_, whyNot_);
}

ThrowawayCluster::~ThrowawayCluster() {
    std::system(script("stop").c_str());
}

bool ThrowawayCluster::restart() const {
    return std::system(script("restart").c_str()) == 0;
}

std::string ThrowawayCluster::script(const char* command) const {
    return std::string("bash " NESTORA_SOURCE_DIR "/tests/support/pg-cluster.sh ") + command + " " +
           state_.string();
}

void PrintTo(StoreKind kind, std::ostream* out) {
    *out << (kind == StoreKind::Sqlite ? "sqlite" : "postgresql");
}

std::string storeName(const ::testing::TestParamInfo<StoreKind>& info) {
    return ::testing::PrintToString(info.param);
}

std::string testClusterUrl(std::string& whyNot) {
    // A variable that is set but empty counts as unset. The fallback cluster is a function static:
    // started by the first call that needs it, shared by later ones.
    if (const char* state = std::getenv("NESTORA_TEST_PG_STATE"); state != nullptr && *state != 0)
        return urlOf(state, whyNot);
    // A cluster of this process alone, for runs outside CTest; stopped when the process exits.
    static const ThrowawayCluster own(std::filesystem::temp_directory_path() /
                                      ("nestora-pg-state-" + std::to_string(getpid())));
    whyNot = own.whyNot();
    return own.url();
}

TestStore::TestStore(StoreKind kind, std::filesystem::path dataDir)
    : kind_(kind), dataDir_(std::move(dataDir)) {
    if (kind_ != StoreKind::Postgresql) return;
    const std::string cluster = testClusterUrl(whyNot_);
    if (cluster.empty()) return;
    static std::atomic<int> made{0};
    // The process id separates programs sharing one cluster, the counter separates stores within
    // one: the second store of process 4711 gets test_4711_2.
    schema_ = "test_" + std::to_string(getpid()) + "_" + std::to_string(++made);
    PgConnection(cluster).execute("CREATE SCHEMA " + schema_);
    // %3D is an escaped "=", so the connection gets -csearch_path=test_4711_2 and unqualified
    // table names resolve to this schema.
    url_ = cluster + "?options=-csearch_path%3D" + schema_;
}

TestStore::~TestStore() {
    // Empty for SQLite and when no cluster ran: there is nothing to drop.
    if (schema_.empty()) return;
    std::string whyNot;
    try {
        PgConnection(testClusterUrl(whyNot)).execute("DROP SCHEMA " + schema_ + " CASCADE");
    } catch (const std::exception&) {
        // The cluster goes with the program: a schema left behind costs nothing.
    }
}

std::unique_ptr<Storage> TestStore::open() const {
    if (kind_ == StoreKind::Sqlite)
        return std::make_unique<SqliteStorage>(SqliteStorageOptions{dataDir_, SqliteSync::Normal});
    return std::make_unique<PgStorage>(PgStorageOptions{url_, 8});
}

std::int64_t playerWithMoney(Storage& storage, int money) {
    return storage.transact([&](StorageTransaction& tx) {
        const auto player = tx.findOrCreatePlayerByNetwork("vk", "1", 1);
        PlayerState state = tx.loadState(player.id);
        state.user["money"] = money;
        state.levels.set("1_1", {{"star", 1}});
        tx.saveState(player.id, state, 1);
        return player.id;
    });
}

}  // namespace nestora::server::test
