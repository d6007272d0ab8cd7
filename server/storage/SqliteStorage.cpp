#include "server/storage/SqliteStorage.h"

#include "server/storage/SqliteMigrations.h"

#include <string>
#include <system_error>

namespace nestora::server {

namespace {
constexpr std::string_view kPlayerColumns = "id, network, network_user_id, device_id, achievements_id, created";

PlayerRecord readPlayer(const SqliteStatement& row) {
    PlayerRecord player;
    player.id = row.columnInt64(0);
    player.network = row.columnOptionalText(1);
    player.networkUserId = row.columnOptionalText(2);
    player.deviceId = row.columnOptionalText(3);
    player.achievementsId = row.columnOptionalText(4);
    player.created = row.columnInt64(5);
    return player;
}

std::string jsonText(const nlohmann::json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Stored JSON is outside input too: a document that does not read back as an object is
// refused rather than taken as empty, so a later save cannot silently wipe a player.
nlohmann::json readObject(const std::string& text, std::string_view what) {
    nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
    if (!value.is_object()) throw StorageError("stored " + std::string(what) + " is not a JSON object");
    return value;
}

MobProgress readMobProgress(const SqliteStatement& row) {
    MobProgress progress;
    progress.deviceId = row.columnText(0);
    progress.achievementsId = row.columnOptionalText(1);
    progress.progress = readObject(row.columnText(2), "mob-server progress of a device");
    progress.migrated = row.columnInt64(3) != 0;
    progress.updated = row.columnInt64(4);
    return progress;
}

PushToken readPushToken(const SqliteStatement& row) {
    PushToken token;
    token.token = row.columnText(0);
    token.network = row.columnText(1);
    token.networkUserId = row.columnText(2);
    token.platform = row.columnText(3);
    token.timeZone = row.columnText(4);
    token.name = row.columnText(5);
    token.sex = row.columnText(6);
    token.birthDate = row.columnText(7);
    token.language = row.columnText(8);
    token.updated = row.columnInt64(9);
    return token;
}

// The repository functions of one open transaction.
class SqliteTransaction final : public StorageTransaction {
public:
    explicit SqliteTransaction(SqliteDatabase& db) : db_(db) {}

    PlayerRecord findOrCreatePlayerByNetwork(std::string_view network, std::string_view networkUserId,
                                             std::int64_t now) override {
        if (auto found = findPlayerByNetwork(network, networkUserId)) return *found;
        auto& insert = db_.statement(
            "INSERT INTO players (network, network_user_id, created) VALUES (?1, ?2, ?3) RETURNING " +
            std::string(kPlayerColumns));
        insert.bind(1, network).bind(2, networkUserId).bind(3, now);
        return takeInsertedPlayer(insert);
    }

    PlayerRecord findOrCreatePlayerByDevice(std::string_view deviceId, std::int64_t now) override {
        auto& select = db_.statement("SELECT " + std::string(kPlayerColumns) +
                                     " FROM players WHERE network IS NULL AND device_id = ?1");
        select.bind(1, deviceId);
        if (auto found = takePlayer(select)) return *found;
        auto& insert = db_.statement("INSERT INTO players (device_id, created) VALUES (?1, ?2) RETURNING " +
                                     std::string(kPlayerColumns));
        insert.bind(1, deviceId).bind(2, now);
        return takeInsertedPlayer(insert);
    }

    std::optional<PlayerRecord> findPlayerByNetwork(std::string_view network,
                                                    std::string_view networkUserId) override {
        auto& select = db_.statement("SELECT " + std::string(kPlayerColumns) +
                                     " FROM players WHERE network = ?1 AND network_user_id = ?2");
        select.bind(1, network).bind(2, networkUserId);
        return takePlayer(select);
    }

    std::optional<PlayerRecord> findPlayer(std::int64_t playerId) override {
        auto& select = db_.statement("SELECT " + std::string(kPlayerColumns) + " FROM players WHERE id = ?1");
        select.bind(1, playerId);
        return takePlayer(select);
    }

    void setPlayerDevice(std::int64_t playerId, std::optional<std::string_view> deviceId,
                         std::optional<std::string_view> achievementsId) override {
        auto& update = db_.statement(
            "UPDATE players SET device_id = coalesce(?2, device_id), "
            "achievements_id = coalesce(?3, achievements_id) WHERE id = ?1");
        update.bind(1, playerId).bind(2, deviceId).bind(3, achievementsId).run();
        if (update.changes() != 1) throw StorageError("no player " + std::to_string(playerId));
    }

    PlayerState loadState(std::int64_t playerId) override {
        auto& select = db_.statement(
            "SELECT user, levels, boosters, amulets, pet, social, extra FROM player_state WHERE player_id = ?1");
        select.bind(1, playerId);
        PlayerState state;
        if (select.step()) {
            const std::string of = " of player " + std::to_string(playerId);
            state.user = readObject(select.columnText(0), "user record" + of);
            state.levels = readObject(select.columnText(1), "levels" + of);
            state.boosters = readObject(select.columnText(2), "boosters" + of);
            state.amulets = readObject(select.columnText(3), "amulets" + of);
            state.pet = readObject(select.columnText(4), "pet" + of);
            state.social = readObject(select.columnText(5), "social state" + of);
            state.extra = readObject(select.columnText(6), "state" + of);
        }
        select.reset();
        return state;
    }

    void saveState(std::int64_t playerId, const PlayerState& state, std::int64_t now) override {
        auto& upsert = db_.statement(
            "INSERT INTO player_state (player_id, user, levels, boosters, amulets, pet, social, extra, updated) "
            "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9) ON CONFLICT (player_id) DO UPDATE SET "
            "user = excluded.user, levels = excluded.levels, boosters = excluded.boosters, "
            "amulets = excluded.amulets, pet = excluded.pet, social = excluded.social, "
            "extra = excluded.extra, updated = excluded.updated");
        upsert.bind(1, playerId)
            .bind(2, jsonText(state.user))
            .bind(3, jsonText(state.levels))
            .bind(4, jsonText(state.boosters))
            .bind(5, jsonText(state.amulets))
            .bind(6, jsonText(state.pet))
            .bind(7, jsonText(state.social))
            .bind(8, jsonText(state.extra))
            .bind(9, now)
            .run();
    }

    std::optional<AppliedCommand> findAppliedCommand(std::int64_t playerId, std::int64_t rid) override {
        auto& select =
            db_.statement("SELECT act, reply, applied, sig FROM applied_commands WHERE player_id = ?1 AND rid = ?2");
        select.bind(1, playerId).bind(2, rid);
        std::optional<AppliedCommand> found;
        if (select.step())
            found = AppliedCommand{select.columnText(0), select.columnText(1), select.columnInt64(2), select.columnText(3)};
        select.reset();
        return found;
    }

    void recordAppliedCommand(std::int64_t playerId, std::int64_t rid, const AppliedCommand& command) override {
        auto& insert = db_.statement(
            "INSERT INTO applied_commands (player_id, rid, act, reply, applied, sig) VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
        insert.bind(1, playerId).bind(2, rid).bind(3, command.act).bind(4, command.reply).bind(5, command.applied);
        insert.bind(6, command.sig).run();
    }

    void forgetAppliedCommand(std::int64_t playerId, std::int64_t rid) override {
        db_.statement("DELETE FROM applied_commands WHERE player_id = ?1 AND rid = ?2").bind(1, playerId).bind(2, rid).run();
    }

    void forgetAppliedCommandsBefore(std::int64_t playerId, std::int64_t time) override {
        db_.statement("DELETE FROM applied_commands WHERE player_id = ?1 AND applied < ?2")
            .bind(1, playerId)
            .bind(2, time)
            .run();
    }

    std::optional<MobProgress> findMobProgressByDevice(std::string_view deviceId) override {
        auto& select = db_.statement(
            "SELECT device_id, achievements_id, progress, migrated, updated FROM mob_progress WHERE device_id = ?1");
        select.bind(1, deviceId);
        return takeMobProgress(select);
    }

    std::optional<MobProgress> findMobProgressByAchievements(std::string_view achievementsId) override {
        auto& select = db_.statement(
            "SELECT device_id, achievements_id, progress, migrated, updated FROM mob_progress "
            "WHERE achievements_id = ?1 ORDER BY updated DESC LIMIT 1");
        select.bind(1, achievementsId);
        return takeMobProgress(select);
    }

    void saveMobProgress(const MobProgress& progress) override {
        auto& upsert = db_.statement(
            "INSERT INTO mob_progress (device_id, achievements_id, progress, migrated, updated) "
            "VALUES (?1, ?2, ?3, ?4, ?5) ON CONFLICT (device_id) DO UPDATE SET "
            "achievements_id = excluded.achievements_id, progress = excluded.progress, "
            "migrated = excluded.migrated, updated = excluded.updated");
        upsert.bind(1, progress.deviceId)
            .bind(2, progress.achievementsId)
            .bind(3, jsonText(progress.progress))
            .bind(4, progress.migrated)
            .bind(5, progress.updated)
            .run();
    }

    void savePushToken(const PushToken& token) override {
        auto& upsert = db_.statement(
            "INSERT INTO push_tokens (token, network, network_user_id, platform, time_zone, name, sex, birth_date, "
            "language, updated) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10) ON CONFLICT (token) DO UPDATE SET "
            "network = excluded.network, network_user_id = excluded.network_user_id, platform = excluded.platform, "
            "time_zone = excluded.time_zone, name = excluded.name, sex = excluded.sex, "
            "birth_date = excluded.birth_date, language = excluded.language, updated = excluded.updated");
        upsert.bind(1, token.token)
            .bind(2, token.network)
            .bind(3, token.networkUserId)
            .bind(4, token.platform)
            .bind(5, token.timeZone)
            .bind(6, token.name)
            .bind(7, token.sex)
            .bind(8, token.birthDate)
            .bind(9, token.language)
            .bind(10, token.updated)
            .run();
    }

    std::vector<PushToken> pushTokensOf(std::string_view network, std::string_view networkUserId) override {
        auto& select = db_.statement(
            "SELECT token, network, network_user_id, platform, time_zone, name, sex, birth_date, language, updated "
            "FROM push_tokens WHERE network = ?1 AND network_user_id = ?2 ORDER BY updated DESC, token");
        select.bind(1, network).bind(2, networkUserId);
        std::vector<PushToken> tokens;
        while (select.step()) tokens.push_back(readPushToken(select));
        return tokens;
    }

    bool addBugReport(const BugReportFile& file) override {
        auto& insert = db_.statement(
            "INSERT INTO bug_reports (name, size, uploaded) VALUES (?1, ?2, ?3) ON CONFLICT (name) DO NOTHING");
        insert.bind(1, file.name).bind(2, file.size).bind(3, file.uploaded).run();
        return insert.changes() == 1;
    }

    std::optional<BugReportFile> findBugReport(std::string_view name) override {
        auto& select = db_.statement("SELECT name, size, uploaded FROM bug_reports WHERE name = ?1");
        select.bind(1, name);
        std::optional<BugReportFile> found;
        if (select.step()) found = BugReportFile{select.columnText(0), select.columnInt64(1), select.columnInt64(2)};
        select.reset();
        return found;
    }

private:
    static std::optional<PlayerRecord> takePlayer(SqliteStatement& select) {
        std::optional<PlayerRecord> found;
        if (select.step()) found = readPlayer(select);
        select.reset();
        return found;
    }

    static PlayerRecord takeInsertedPlayer(SqliteStatement& insert) {
        if (!insert.step()) throw StorageError("inserting a player returned no row");
        PlayerRecord player = readPlayer(insert);
        insert.run();  // finish the statement so the insert is complete
        insert.reset();
        return player;
    }

    static std::optional<MobProgress> takeMobProgress(SqliteStatement& select) {
        std::optional<MobProgress> found;
        if (select.step()) found = readMobProgress(select);
        select.reset();
        return found;
    }

    SqliteDatabase& db_;
};

// Clears the owner mark of the running transaction however it ends.
class OwnerMark {
public:
    explicit OwnerMark(std::atomic<std::thread::id>& owner) : owner_(owner) { owner_ = std::this_thread::get_id(); }
    ~OwnerMark() { owner_ = std::thread::id(); }
    OwnerMark(const OwnerMark&) = delete;
    OwnerMark& operator=(const OwnerMark&) = delete;

private:
    std::atomic<std::thread::id>& owner_;
};
}  // namespace

SqliteStorage::SqliteStorage(const SqliteStorageOptions& options) : SqliteStorage(options, sqliteMigrations()) {}

SqliteStorage::SqliteStorage(const SqliteStorageOptions& options, std::span<const std::string_view> migrations)
    : file_(options.dataDir / kFileName) {
    std::error_code error;
    std::filesystem::create_directories(options.dataDir, error);
    if (error) throw StorageError("cannot create data folder " + options.dataDir.string() + ": " + error.message());
    db_ = std::make_unique<SqliteDatabase>(file_, options.sync, options.busyTimeoutMs);
    migrate(migrations);
}

SqliteStorage::~SqliteStorage() = default;

int SqliteStorage::readVersion() {
    auto& select = db_->statement("SELECT version FROM schema_version");
    const int version = select.step() ? static_cast<int>(select.columnInt64(0)) : -1;
    select.reset();
    return version;
}

void SqliteStorage::migrate(std::span<const std::string_view> migrations) {
    const int latest = static_cast<int>(migrations.size());
    for (;;) {
        db_->execute("BEGIN IMMEDIATE");
        int version = 0;
        try {
            db_->execute("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
            version = readVersion();
            if (version < 0) {
                db_->execute("INSERT INTO schema_version (version) VALUES (0)");
                version = 0;
            }
            if (version > latest) {
                throw StorageError("database " + file_.string() + " has schema version " + std::to_string(version) +
                                   ", newer than this program's " + std::to_string(latest) +
                                   "; refusing to open it (run a newer nestora-server)");
            }
            if (version == latest) {
                db_->execute("COMMIT");
                return;
            }
            try {
                db_->executeScript(migrations[static_cast<size_t>(version)]);
            } catch (const StorageError& e) {
                throw StorageError("migration of " + file_.string() + " to schema version " +
                                   std::to_string(version + 1) + " failed: " + e.what());
            }
            db_->statement("UPDATE schema_version SET version = ?1").bind(1, version + 1).run();
            db_->execute("COMMIT");
        } catch (...) {
            try {
                db_->execute("ROLLBACK");
            } catch (const StorageError&) {
                // The failure that brought us here is the one worth reporting.
            }
            throw;
        }
    }
}

int SqliteStorage::schemaVersion() {
    std::lock_guard lock(mutex_);
    return readVersion();
}

// Commands that arrive while another one runs share its commit: each runs in a savepoint of
// one open transaction, and the last of the group commits for all. Nobody returns before the
// commit that holds its work, so an answered command is as durable as with a commit of its own.
void SqliteStorage::transaction(const std::function<void(StorageTransaction&)>& work) {
    if (owner_.load() == std::this_thread::get_id()) throw StorageError("storage transactions do not nest");
    waiting_.fetch_add(1);
    std::unique_lock lock(mutex_);
    waiting_.fetch_sub(1);
    if (!batchOpen_) {
        db_->statement("BEGIN IMMEDIATE").run();
        batchOpen_ = true;
        ++batch_;
        inBatch_ = 0;
    }
    const std::uint64_t mine = batch_;
    try {
        db_->statement("SAVEPOINT command").run();
        OwnerMark mark(owner_);
        SqliteTransaction tx(*db_);
        work(tx);
        db_->statement("RELEASE command").run();
    } catch (...) {
        try {
            db_->statement("ROLLBACK TO command").run();
            db_->statement("RELEASE command").run();
        } catch (const StorageError&) {
            // Nothing more to undo; the work's own failure is rethrown below.
        }
        // The others of the group still need their commit.
        if (waiting_.load() == 0) commitBatch();
        throw;
    }
    ++inBatch_;
    if (waiting_.load() > 0 && inBatch_ < kMaxBatch) {
        committed_.wait(lock, [&] { return committedBatch_ >= mine; });
        if (failedBatches_.count(mine)) throw StorageError("the commit of a group of commands failed");
        return;
    }
    commitBatch();
    if (failedBatches_.count(mine)) throw StorageError("the commit of a group of commands failed");
}

void SqliteStorage::commitBatch() {
    if (!batchOpen_) return;
    batchOpen_ = false;
    try {
        db_->statement("COMMIT").run();
    } catch (const StorageError&) {
        try {
            db_->statement("ROLLBACK").run();
        } catch (const StorageError&) {
            // The failed commit is what gets reported.
        }
        failedBatches_.insert(batch_);
        // Only recent groups can still have members waiting to hear.
        while (failedBatches_.size() > 64) failedBatches_.erase(failedBatches_.begin());
    }
    committedBatch_ = batch_;
    committed_.notify_all();
}

}  // namespace nestora::server
