/*
 * Keeps players, their states and the server's side records in PostgreSQL, so that several server
 * instances can share one database. A caller's work runs inside transaction(), which leases a
 * pooled connection, hands the work a PgTransaction and commits at the end. Within it a player's
 * state is reached by locking the player's row, reading the stored version and taking the state
 * from shared memory if the versions match, else from the tables. Saves raise the version, and
 * reach the shared memory only after the commit. Request windows are counted through a second
 * pool, outside those transactions. The constructor migrates the schema before anything else runs.
 */
#include "server/storage/PgStorage.h"

#include "server/storage/ReplyPacking.h"
#include "server/storage/SchemaSteps.h"
#include "server/storage/StateGroups.h"
#include "server/storage/StorageError.h"

#include <atomic>
#include <set>
#include <utility>

namespace nestora::server {

namespace {
// readPlayer() picks these up by position, so a column added, removed or moved here needs the same
// change there. Every query that ends in firstPlayer() uses this list, in RETURNING clauses as
// well as in SELECTs.
constexpr std::string_view kPlayerColumns =
    "id, network, network_user_id, device_id, achievements_id, created, login_secret";
// The order is what firstMobProgress() counts on: it reads the columns by index.
constexpr std::string_view kMobColumns =
    "device_id, achievements_id, progress, migrated, updated, device_key_hash";
// Any number: the instances' agreement on who migrates the schema.
constexpr std::int64_t kMigrationLock = 0x6e6573746f7261;

// One flag per thread: transactions on other threads go on side by side, while a transaction()
// called from inside another one's work on the same thread is refused.
thread_local bool inTransaction = false;

// Expects a row selected with kPlayerColumns. The network, device, achievements and secret columns
// may be NULL and then stay empty optionals; only the id and the creation time are read as plain
// values.
PlayerRecord readPlayer(const PgResult& rows, int row) {
    PlayerRecord player;
    player.id = rows.int64(row, 0);
    player.network = rows.optionalText(row, 1);
    player.networkUserId = rows.optionalText(row, 2);
    player.deviceId = rows.optionalText(row, 3);
    player.achievementsId = rows.optionalText(row, 4);
    player.created = rows.int64(row, 5);
    player.loginSecret = rows.optionalText(row, 6);
    return player;
}

// An empty result is an ordinary answer here, not an error: it means no such player, or an INSERT
// that met a conflict and returned nothing.
std::optional<PlayerRecord> firstPlayer(const PgResult& rows) {
    if (rows.rows() == 0) return std::nullopt;
    return readPlayer(rows, 0);
}

// Stored JSON is outside input too: a document that does not read back as an object is
// refused rather than taken as empty, so a later save cannot silently wipe a player.
nlohmann::json readObject(const std::string& text, std::string_view what) {
    // With exceptions switched off, malformed text gives a discarded value, for which is_object()
    // is false. Broken syntax and valid JSON of another kind, such as an array, thus end in the
    // same StorageError.
    nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
    if (!value.is_object()) throw StorageError("stored " + std::string(what) + " is not a JSON object");
    return value;
}

// Takes the first row of a kMobColumns query, or nothing when there is none. A progress document
// that is not a JSON object throws instead of counting as a missing row, so the caller does not
// start that device afresh.
std::optional<MobProgress> firstMobProgress(const PgResult& rows) {
    if (rows.rows() == 0) return std::nullopt;
    MobProgress progress;
    progress.deviceId = rows.text(0, 0);
    progress.achievementsId = rows.optionalText(0, 1);
    progress.progress = readObject(rows.text(0, 2), "mob-server progress of a device");
    progress.migrated = rows.int64(0, 3) != 0;
    progress.updated = rows.int64(0, 4);
    progress.deviceKeyHash = rows.optionalText(0, 5);
    return progress;
}

// Expects name, size and uploaded in this order, as the lookup and the deleting query both return
// them.
std::optional<BugReportFile> firstBugReport(const PgResult& rows) {
    if (rows.rows() == 0) return std::nullopt;
    return BugReportFile{rows.text(0, 0), rows.int64(0, 1), rows.int64(0, 2)};
}

// PostgreSQL takes a quoted identifier exactly as written, so letter case is kept and a reserved
// word can serve as a column name.
std::string quoted(std::string_view column) {
    return "\"" + std::string(column) + "\"";
}

// The repository functions of one open transaction on one pooled connection.
class PgTransaction final : public StorageTransaction {
public:
    /// A state as this transaction read or wrote it; version 0 while the player has no row.
    struct Held {
        // Stored versions begin at 1, set by insertState(), which leaves 0 free to mean that no
        // row exists yet.
        std::int64_t version = 0;
        std::shared_ptr<const PlayerState> state;
    };

    // Both references must outlive the transaction object. The connection must already be in a
    // transaction, since the row locks taken here last only until it ends.
    PgTransaction(PgConnection& db, VersionedStates& states) : db_(db), states_(states) {}

    /// The states this transaction saved, for the memory once the commit went through.
    const std::unordered_map<std::int64_t, Held>& saved() const { return saved_; }

    PlayerRecord findOrCreatePlayerByNetwork(std::string_view network, std::string_view networkUserId,
                                             std::int64_t now) override {
        if (auto found = findPlayerByNetwork(network, networkUserId)) return *found;
        // Another instance may create the same player at the same moment: the unique index
        // keeps one, and the loser reads it.
        auto inserted = db_.run(
            "INSERT INTO players (network, network_user_id, created) VALUES ($1, $2, $3) "
            "ON CONFLICT (network, network_user_id) WHERE network IS NOT NULL DO NOTHING "
            "RETURNING " +
                std::string(kPlayerColumns),
            {network, networkUserId, now});
        // On a conflict the INSERT waits for the other transaction to end. If that one committed,
        // DO NOTHING returns no row, and the lookup below, a new statement, can see the committed
        // player. If it rolled back, this INSERT goes through.
        if (auto player = firstPlayer(inserted)) return *player;
        if (auto found = findPlayerByNetwork(network, networkUserId)) return *found;
        throw StorageError("a player created by another instance could not be read");
    }

    // A device player is a row without a network. A network player may carry the same device id
    // through setPlayerDevice(), so both the SELECT and the conflict clause ask for network IS
    // NULL; without that, the device would be given a network account.
    PlayerRecord findOrCreatePlayerByDevice(std::string_view deviceId, std::int64_t now) override {
        const std::string select = "SELECT " + std::string(kPlayerColumns) +
                                   " FROM players WHERE network IS NULL AND device_id = $1";
        if (auto found = firstPlayer(db_.run(select, {deviceId}))) return *found;
        auto inserted = db_.run(
            "INSERT INTO players (device_id, created) VALUES ($1, $2) "
            "ON CONFLICT (device_id) WHERE network IS NULL DO NOTHING RETURNING " +
                std::string(kPlayerColumns),
            {deviceId, now});
        if (auto player = firstPlayer(inserted)) return *player;
        if (auto found = firstPlayer(db_.run(select, {deviceId}))) return *found;
        throw StorageError("a player created by another instance could not be read");
    }

    std::optional<PlayerRecord> findPlayerByNetwork(std::string_view network,
                                                    std::string_view networkUserId) override {
        return firstPlayer(db_.run("SELECT " + std::string(kPlayerColumns) +
                                       " FROM players WHERE network = $1 AND network_user_id = $2",
                                   {network, networkUserId}));
    }

    std::optional<PlayerRecord> findPlayer(std::int64_t playerId) override {
        return firstPlayer(
            db_.run("SELECT " + std::string(kPlayerColumns) + " FROM players WHERE id = $1", {playerId}));
    }

    // A missing argument becomes NULL, and coalesce then keeps the stored value, so one of the two
    // can be set alone. For the same reason this call cannot clear a value once it is set.
    void setPlayerDevice(std::int64_t playerId, std::optional<std::string_view> deviceId,
                         std::optional<std::string_view> achievementsId) override {
        auto updated = db_.run(
            "UPDATE players SET device_id = coalesce($2, device_id), "
            "achievements_id = coalesce($3, achievements_id) WHERE id = $1",
            {playerId, deviceId, achievementsId});
        // An UPDATE that matches no row is no error to PostgreSQL; the count of changed rows is
        // what reveals an unknown player.
        if (updated.changes() != 1) throw StorageError("no player " + std::to_string(playerId));
    }

    void setLoginSecret(std::int64_t playerId, std::string_view secret) override {
        auto updated = db_.run("UPDATE players SET login_secret = $2 WHERE id = $1", {playerId, secret});
        if (updated.changes() != 1) throw StorageError("no player " + std::to_string(playerId));
    }

    // Three answers from one lookup: no row means the key was never bound to this player,
    // otherwise the proved column tells the two kinds of binding apart.
    DeviceKeyBinding deviceKeyBinding(std::int64_t playerId, std::string_view keyHash) override {
        auto rows = db_.run("SELECT proved FROM player_device_keys WHERE player_id = $1 AND key_hash = $2",
                            {playerId, keyHash});
        if (rows.rows() == 0) return DeviceKeyBinding::None;
        return rows.int64(0, 0) != 0 ? DeviceKeyBinding::Proved : DeviceKeyBinding::Unproved;
    }

    // Binding a key again can raise it from unproved to proved but never lower it: stored 1 with a
    // new 0 gives greatest(1, 0) = 1. The time of the first binding stays, as the update leaves
    // the bound column alone.
    void bindDeviceKey(std::int64_t playerId, std::string_view keyHash, std::int64_t now,
                       bool proved) override {
        db_.run(
            "INSERT INTO player_device_keys (player_id, key_hash, bound, proved) VALUES ($1, $2, $3, $4) "
            "ON CONFLICT (player_id, key_hash) DO UPDATE SET "
            "proved = greatest(player_device_keys.proved, excluded.proved)",
            {playerId, keyHash, now, proved ? 1 : 0});
    }

    // Returns how many bindings were removed; proved ones stay.
    int unbindUnprovedDeviceKeys(std::int64_t playerId) override {
        return static_cast<int>(
            db_.run("DELETE FROM player_device_keys WHERE player_id = $1 AND proved = 0", {playerId})
                .changes());
    }

    // The smallest proved value is 0 as soon as one key is unproved: keys with 1, 1 and 0 give a
    // minimum of 0 and the answer false. A player without keys also gets false, through the count;
    // coalesce is there because min() over no rows is NULL.
    bool onlyProvedDeviceKeys(std::int64_t playerId) override {
        auto rows =
            db_.run("SELECT count(*), coalesce(min(proved), 0) FROM player_device_keys WHERE player_id = $1",
                    {playerId});
        return rows.int64(0, 0) > 0 && rows.int64(0, 1) != 0;
    }

    // The player's row lock comes first: another instance's save of this player waits for the
    // commit of this transaction, or this one for that commit, and then reads what it wrote.
    PlayerState loadState(std::int64_t playerId) override { return *hold(playerId).state; }

    // The first save writes a whole row; later ones are compared with the state held by this
    // transaction and write only what differs. A save that changes nothing leaves the row, its
    // version and its updated time as they were.
    void saveState(std::int64_t playerId, PlayerState state, std::int64_t now) override {
        // A copy, not a reference: keep() later overwrites the map entry this comes from, and the
        // copy keeps the old state alive until the save is done.
        const Held base = hold(playerId);
        if (base.version == 0) {
            insertState(playerId, std::move(state), now);
            return;
        }
        PreparedState prepared = prepareState(*base.state, std::move(state));
        if (!prepared.unchanged()) writeChanged(playerId, prepared, now);
    }

    // Saves a change worked out beforehand against baseVersion. False means that the stored
    // version is another one, or that there is no row yet; nothing is written then, and the change
    // has to be prepared again from the current state. When something is written, prepared.state
    // is moved away, so the caller must not read it afterwards.
    bool savePreparedState(std::int64_t playerId, std::uint64_t baseVersion, PreparedState& prepared,
                           std::int64_t now) override {
        const Held base = hold(playerId);
        if (base.version == 0 || static_cast<std::uint64_t>(base.version) != baseVersion) return false;
        if (!prepared.unchanged()) writeChanged(playerId, prepared, now);
        return true;
    }

    std::optional<AppliedCommand> findAppliedCommand(std::int64_t playerId, const RequestKey& key) override {
        lock(playerId);  // a delivery on another instance waits here, and then finds this one
        auto rows = db_.run(
            "SELECT act, reply, applied, sig, packed_reply FROM applied_commands WHERE player_id = $1 AND "
            "rid = $2 AND device = $3",
            {playerId, key.rid, key.device});
        if (rows.rows() == 0) return std::nullopt;
        AppliedCommand found{rows.text(0, 0), rows.text(0, 1), rows.int64(0, 2), rows.text(0, 3), {}};
        // A packed reply is stored with an empty text column, so the text read above is replaced.
        // NULL in packed_reply means that the text column holds the reply itself.
        if (!rows.isNull(0, 4)) found.reply = unpackReply(rows.bytes(0, 4));
        return found;
    }

    // Replies of at least kPackRepliesFrom bytes go into packed_reply, shorter ones into reply as
    // plain text. Exactly one of the two columns carries the answer, and findAppliedCommand()
    // relies on that to choose.
    void recordAppliedCommand(std::int64_t playerId, const RequestKey& key,
                              const AppliedCommand& command) override {
        const std::string& reply = command.replyText();
        const bool packs = reply.size() >= kPackRepliesFrom;
        std::string packedHere;
        // A reply the caller has already packed is used as it is, which spares packing it while
        // the player's row may be locked.
        if (packs && command.packedReply.empty()) packedHere = packReply(reply);
        const std::string& packed = command.packedReply.empty() ? packedHere : command.packedReply;
        const std::string_view sql =
            "INSERT INTO applied_commands (player_id, rid, act, reply, applied, sig, packed_reply, device) "
            "VALUES ($1, $2, $3, $4, $5, $6, $7, $8)";
        if (packs) {
            db_.run(sql, {playerId, key.rid, command.act, "", command.applied, command.sig,
                          PgParam::bytes(packed), key.device});
        } else {
            db_.run(sql, {playerId, key.rid, command.act, reply, command.applied, command.sig, nullptr,
                          key.device});
        }
    }

    // As in the SQLite store: the records follow each other in the order they were made, so a
    // look at the oldest tells whether anything is due. Rows another instance is deleting now
    // are skipped, never waited for.
    void forgetAppliedCommandsBefore(std::int64_t time) override {
        auto oldest = db_.run("SELECT applied FROM applied_commands ORDER BY id LIMIT 1");
        if (oldest.rows() == 0 || oldest.int64(0, 0) >= time) return;
        // One call deletes at most kForgetBatch rows, so a long backlog goes over several calls
        // and each transaction stays short. The test on applied is repeated outside the subquery
        // because the batch is picked by id alone and may reach rows that are not due yet.
        db_.run(
            "DELETE FROM applied_commands WHERE id IN (SELECT id FROM applied_commands ORDER BY id "
            "LIMIT $2 FOR UPDATE SKIP LOCKED) AND applied < $1",
            {time, PgStorage::kForgetBatch});
    }

    std::optional<MobProgress> findMobProgressByDevice(std::string_view deviceId) override {
        return firstMobProgress(db_.run(
            "SELECT " + std::string(kMobColumns) + " FROM mob_progress WHERE device_id = $1", {deviceId}));
    }

    // Several devices may share one achievements id; the most recently updated progress wins.
    std::optional<MobProgress> findMobProgressByAchievements(std::string_view achievementsId) override {
        return firstMobProgress(db_.run("SELECT " + std::string(kMobColumns) +
                                            " FROM mob_progress WHERE achievements_id = $1 "
                                            "ORDER BY updated DESC LIMIT 1",
                                        {achievementsId}));
    }

    // Replaces the whole row of the device. Unlike setPlayerDevice(), an empty optional here
    // overwrites the stored value with NULL, so the caller must pass the complete record.
    void saveMobProgress(const MobProgress& progress) override {
        db_.run(
            "INSERT INTO mob_progress (device_id, achievements_id, progress, migrated, updated, "
            "device_key_hash) "
            "VALUES ($1, $2, $3, $4, $5, $6) ON CONFLICT (device_id) DO UPDATE SET "
            "achievements_id = excluded.achievements_id, progress = excluded.progress, "
            "migrated = excluded.migrated, updated = excluded.updated, "
            "device_key_hash = excluded.device_key_hash",
            {progress.deviceId, progress.achievementsId, storedJsonText(progress.progress),
             progress.migrated ? 1 : 0, progress.updated, progress.deviceKeyHash});
    }

    // The token is the key: when it arrives with another user, the row moves to that user, and the
    // former one no longer gets it from pushTokensOf().
    void savePushToken(const PushToken& token) override {
        db_.run(
            "INSERT INTO push_tokens (token, network, network_user_id, platform, time_zone, name, sex, "
            "birth_date, language, updated) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10) "
            "ON CONFLICT (token) DO UPDATE SET network = excluded.network, "
            "network_user_id = excluded.network_user_id, platform = excluded.platform, "
            "time_zone = excluded.time_zone, name = excluded.name, sex = excluded.sex, "
            "birth_date = excluded.birth_date, language = excluded.language, updated = excluded.updated",
            {token.token, token.network, token.networkUserId, token.platform, token.timeZone, token.name,
             token.sex, token.birthDate, token.language, token.updated});
    }

    // Newest first. Equal times are ordered by the token's bytes, because the "C" collation does
    // not depend on the locale of the database; the result is the same on any server.
    std::vector<PushToken> pushTokensOf(std::string_view network, std::string_view networkUserId) override {
        auto rows = db_.run(
            "SELECT token, network, network_user_id, platform, time_zone, name, sex, birth_date, language, "
            "updated FROM push_tokens WHERE network = $1 AND network_user_id = $2 "
            "ORDER BY updated DESC, token COLLATE \"C\"",
            {network, networkUserId});
        std::vector<PushToken> tokens;
        tokens.reserve(static_cast<std::size_t>(rows.rows()));
        for (int row = 0; row < rows.rows(); ++row) {
            tokens.push_back(PushToken{rows.text(row, 0), rows.text(row, 1), rows.text(row, 2),
                                       rows.text(row, 3), rows.text(row, 4), rows.text(row, 5),
                                       rows.text(row, 6), rows.text(row, 7), rows.text(row, 8),
                                       rows.int64(row, 9)});
        }
        return tokens;
    }

    // False when the name is already taken; the stored record is then left untouched.
    bool addBugReport(const BugReportFile& file) override {
        return db_.run(
                      "INSERT INTO bug_reports (name, size, uploaded) VALUES ($1, $2, $3) "
                      "ON CONFLICT (name) DO NOTHING",
                      {file.name, file.size, file.uploaded})
                   .changes() == 1;
    }

    std::optional<BugReportFile> findBugReport(std::string_view name) override {
        return firstBugReport(
            db_.run("SELECT name, size, uploaded FROM bug_reports WHERE name = $1", {name}));
    }

    // PostgreSQL sums bigint values as numeric, hence the cast back, and gives NULL for an empty
    // table, hence the coalesce to 0.
    std::int64_t bugReportBytes() override {
        return db_.run("SELECT coalesce(sum(size), 0)::bigint FROM bug_reports").int64(0, 0);
    }

    // Finding and deleting are one statement, so two instances cannot take the same report: a row
    // locked by one is skipped by the other, which takes the next oldest. An empty answer can
    // therefore also mean that the remaining rows are all being taken elsewhere.
    std::optional<BugReportFile> takeOldestBugReport() override {
        return firstBugReport(
            db_.run("DELETE FROM bug_reports WHERE id = (SELECT id FROM bug_reports ORDER BY uploaded, id "
                    "LIMIT 1 FOR UPDATE SKIP LOCKED) RETURNING name, size, uploaded"));
    }

private:
    // The version is read by a statement of its own after this one: a statement that waited
    // for the lock still reads the other tables as they were when it began (a join with the
    // state here gave stale versions, and lost updates).
    void lock(std::int64_t playerId) {
        // The lock lasts until the transaction ends, so one SELECT per player is enough.
        if (locked_.count(playerId) != 0) return;
        if (db_.run("SELECT 1 FROM players WHERE id = $1 FOR UPDATE", {playerId}).rows() == 0)
            throw StorageError("no player " + std::to_string(playerId));
        locked_.insert(playerId);
    }

    // The player's state as stored now, locked for this transaction; read from the memory when
    // its version there is the stored one.
    const Held& hold(std::int64_t playerId) {
        // After the first use the transaction answers from its own copy, which keep() replaces on
        // a save; work that loads again after saving sees its own change. The returned reference
        // survives the adding of other players, since unordered_map does not move its elements.
        if (auto held = held_.find(playerId); held != held_.end()) return held->second;
        lock(playerId);
        // Must follow lock(): read earlier, the version could be raised by another instance before
        // the lock is granted, and this transaction would then build on an old state.
        auto version = db_.run("SELECT version FROM player_state WHERE player_id = $1", {playerId});
        Held held;
        if (version.rows() == 0) {
            // A player without a row starts from a default state. It is not put into the shared
            // memory, as there is no stored version to check it against.
            held.state = std::make_shared<const PlayerState>();
        } else {
            held.version = version.int64(0, 0);
            held.state = states_.find(playerId, held.version);
            if (!held.state) {
                held.state = std::make_shared<const PlayerState>(readState(playerId));
                // This may be shared before the commit: the row was read under the lock and before
                // any save of this transaction, so it is a committed state.
                states_.put(playerId, held.version, held.state);
            }
        }
        return held_.emplace(playerId, std::move(held)).first->second;
    }

    // The SELECT list is built in the order of stateGroups(), and the loop that fills the state
    // walks the same order, so the running column index always meets its own group.
    PlayerState readState(std::int64_t playerId) {
        std::string columns;
        for (const StateGroup& group : stateGroups())
            columns += (columns.empty() ? "" : ", ") + quoted(group.column);
        auto row = db_.run("SELECT " + columns + " FROM player_state WHERE player_id = $1", {playerId});
        if (row.rows() == 0)
            throw StorageError("the state of player " + std::to_string(playerId) + " is gone");
        PlayerState state;
        const std::string of = " of player " + std::to_string(playerId);
        int column = 0;
        for (const StateGroup& group : stateGroups())
            state.*group.member = readObject(row.text(0, column++), std::string(group.column) + of);
        auto levels = db_.run("SELECT level_key, record FROM player_levels WHERE player_id = $1", {playerId});
        for (int level = 0; level < levels.rows(); ++level) {
            nlohmann::json record = nlohmann::json::parse(levels.text(level, 1), nullptr, false);
            // Only broken JSON is refused here; a level record, unlike a state group, need not be
            // an object.
            if (record.is_discarded()) throw StorageError("stored won level" + of + " is not JSON");
            state.levels.set(levels.text(level, 0), std::move(record));
        }
        return state;
    }

    // Placeholders are numbered by the size of the parameter list right after each value is added.
    // With two groups the player is $1, the groups are $2 and $3, and the time is $4. The version
    // is written as 1. A plain INSERT is enough, because hold() found no row while holding the
    // player's lock.
    void insertState(std::int64_t playerId, PlayerState state, std::int64_t now) {
        std::string columns;
        std::string values;
        std::vector<PgParam> params{playerId};
        for (const StateGroup& group : stateGroups()) {
            columns += ", " + quoted(group.column);
            params.emplace_back(storedJsonText(state.*group.member));
            values += ", $" + std::to_string(params.size());
        }
        params.emplace_back(now);
        db_.run("INSERT INTO player_state (player_id" + columns + ", updated, version) VALUES ($1" + values +
                    ", $" + std::to_string(params.size()) + ", 1)",
                params);
        // Level rows are a table of their own and could be there without a state row; left in
        // place, they would join the new state at the next read.
        db_.run("DELETE FROM player_levels WHERE player_id = $1", {playerId});
        for (const auto& [key, entry] : state.levels.records())
            writeLevel(playerId, key, storedJsonText(entry->record));
        // Comes last because it moves the state away, and the levels above are still read from it.
        keep(playerId, 1, std::move(state));
    }

    // The version goes up with every save that changes something: an instance holding the old
    // one in memory reads the state again.
    void writeChanged(std::int64_t playerId, PreparedState& prepared, std::int64_t now) {
        std::vector<PgParam> params{playerId};
        std::string sets;
        // Only the changed columns are set. Two of them take $2 and $3 and leave $4 for the time;
        // with none, when only levels changed, the statement still sets the time and raises the
        // version, which other instances need in order to notice the new levels.
        for (const auto& [column, text] : prepared.changed) {
            params.emplace_back(text);
            sets += quoted(column) + " = $" + std::to_string(params.size()) + ", ";
        }
        params.emplace_back(now);
        auto version =
            db_.run("UPDATE player_state SET " + sets + "updated = $" + std::to_string(params.size()) +
                        ", version = version + 1 WHERE player_id = $1 RETURNING version",
                    params);
        // RETURNING gives the new version, so keep() files the state under the number the database
        // really holds.
        if (version.rows() != 1) throw StorageError("no stored state of player " + std::to_string(playerId));
        for (const auto& [key, record] : prepared.changedLevels) writeLevel(playerId, key, record);
        for (const std::string& key : prepared.droppedLevels)
            db_.run("DELETE FROM player_levels WHERE player_id = $1 AND level_key = $2", {playerId, key});
        keep(playerId, version.int64(0, 0), std::move(prepared.state));
    }

    // Serves new and changed levels alike: the upsert replaces the record if the player already
    // has that level.
    void writeLevel(std::int64_t playerId, std::string_view key, std::string_view record) {
        db_.run(
            "INSERT INTO player_levels (player_id, level_key, record) VALUES ($1, $2, $3) "
            "ON CONFLICT (player_id, level_key) DO UPDATE SET record = excluded.record",
            {playerId, key, record});
    }

    // held_ serves the rest of this transaction, saved_ is what attempt() publishes after the
    // commit. Both share one immutable state, and a second save of the same player replaces the
    // first in both.
    void keep(std::int64_t playerId, std::int64_t version, PlayerState state) {
        Held held{version, std::make_shared<const PlayerState>(std::move(state))};
        held_[playerId] = held;
        saved_[playerId] = std::move(held);
    }

    PgConnection& db_;
    VersionedStates& states_;
    std::set<std::int64_t> locked_;
    std::unordered_map<std::int64_t, Held> held_;
    std::unordered_map<std::int64_t, Held> saved_;
};

// Request windows counted by one statement each, outside any command's transaction.
class PgWindowCounter final : public WindowCounter {
public:
    explicit PgWindowCounter(PgPool& pool) : pool_(pool) {}

    std::optional<std::int64_t> add(const std::string& key, std::int64_t windowStart, std::int64_t amount,
                                    std::optional<std::int64_t> limit) override {
        // The lease comes from the windows' own pool, so counting does not wait for a connection
        // held by a command's transaction.
        PgPool::Lease db(pool_);
        // Windows of keys nobody used for a day go now and then.
        if (++calls_ % kSweepEvery == 0)
            db->run("DELETE FROM request_windows WHERE window_start < $1", {windowStart - kSweepAfter});
        // A negative amount gives back what was counted before. It skips the limit, and must not
        // go through the upsert below, which could start a new window with a negative count.
        if (amount < 0) return giveBack(*db, key, windowStart, amount);
        // Checks and counts in one statement, so parallel requests cannot pass the limit together.
        // With limit 10 and 8 counted in this window, adding 3 makes 11: the WHERE fails, no row
        // comes back and the count stays 8. Adding 2 gives 10 and passes. If the stored row
        // belongs to another window, the old count is taken as 0 and replaced.
        auto counted = db->run(
            "INSERT INTO request_windows AS w (key, window_start, count) VALUES ($1, $2, $3) "
            "ON CONFLICT (key) DO UPDATE SET "
            "count = CASE WHEN w.window_start = excluded.window_start THEN w.count + excluded.count "
            "ELSE excluded.count END, window_start = excluded.window_start "
            "WHERE $4::bigint IS NULL OR (CASE WHEN w.window_start = excluded.window_start "
            "THEN w.count ELSE 0 END) + excluded.count <= $4::bigint "
            "RETURNING count",
            {key, windowStart, amount, limit ? PgParam(*limit) : PgParam(nullptr)});
        if (counted.rows() == 0) return std::nullopt;
        const std::int64_t count = counted.int64(0, 0);
        if (limit && count > *limit) return std::nullopt;  // a first count larger than the limit
        return count;
    }

private:
    // Only from the window it names: a later window another instance has begun keeps its count.
    static std::optional<std::int64_t> giveBack(PgConnection& db, const std::string& key,
                                                std::int64_t windowStart, std::int64_t amount) {
        // A count of 5 with -3 leaves 2. With -6 it would fall below zero, so no row matches, the
        // count stays 5 and the answer is empty, as it is when the window has been replaced.
        auto left = db.run(
            "UPDATE request_windows SET count = count + $3 "
            "WHERE key = $1 AND window_start = $2 AND count + $3 >= 0 RETURNING count",
            {key, windowStart, amount});
        if (left.rows() == 0) return std::nullopt;
        return left.int64(0, 0);
    }

    // The calls are counted over all threads by one atomic, so each multiple of 4096 is met by a
    // single call, and only that one pays for the sweep.
    static constexpr std::uint64_t kSweepEvery = 4096;
    // In the unit of windowStart: a call for a window starting at 200000 sweeps those that started
    // before 113600.
    static constexpr std::int64_t kSweepAfter = 86400;
    PgPool& pool_;
    std::atomic<std::uint64_t> calls_{0};
};
}  // namespace

// Answers only for exactly the version asked for; an older or a newer entry counts as absent, and
// the caller then reads the tables. The state is shared and const, so it may be used after the
// mutex is released, even if the entry is dropped meanwhile.
std::shared_ptr<const PlayerState> VersionedStates::find(std::int64_t playerId, std::int64_t version) const {
    std::lock_guard lock(mutex_);
    auto found = entries_.find(playerId);
    if (found == entries_.end() || found->second.version != version) return nullptr;
    return found->second.state;
}

// Threads may arrive here in another order than their commits. An entry at version 7 therefore
// ignores a late 6, while a fresh entry, which has no state yet, takes whatever comes.
void VersionedStates::put(std::int64_t playerId, std::int64_t version,
                          std::shared_ptr<const PlayerState> state) {
    std::lock_guard lock(mutex_);
    // Past the limit everything goes: simple, and the next commands read the rows again.
    if (entries_.size() >= maxPlayers_ && entries_.count(playerId) == 0) entries_.clear();
    Entry& entry = entries_[playerId];
    if (entry.state && entry.version > version) return;  // a later save is known already
    entry = Entry{version, std::move(state)};
}

// Costs no more than a new read: the next hold() finds nothing here and goes to the tables.
void VersionedStates::drop(std::int64_t playerId) {
    std::lock_guard lock(mutex_);
    entries_.erase(playerId);
}

PgStorage::PgStorage(const PgStorageOptions& options) : PgStorage(options, postgresqlMigrations()) {}

// The connections are split between two pools, so long transactions cannot starve the window
// counter, nor the other way round. PgPool raises a size below 1 to 1, so each side has at least
// one connection even when the configured total is smaller.
PgStorage::PgStorage(const PgStorageOptions& options, std::span<const std::string_view> migrations)
    : pool_(options.url, options.poolSize - windowConnections(options.poolSize)),
      windowsPool_(options.url, windowConnections(options.poolSize)) {
    {
        // The inner block ends the lease, so the connection is back in the pool once the migration
        // is done. A failed migration throws out of the constructor, and no storage object comes
        // to be.
        PgPool::Lease connection(pool_);
        migrate(*connection, migrations);
    }
    windows_ = std::make_unique<PgWindowCounter>(windowsPool_);
}

PgStorage::~PgStorage() = default;

// Each pass of the loop applies one step in a transaction of its own, so a failure keeps the steps
// before it. From version 3 with five migrations, the passes run migrations[3] and migrations[4],
// and a third finds 5 == 5 and returns.
void PgStorage::migrate(PgConnection& db, std::span<const std::string_view> migrations) {
    const int latest = static_cast<int>(migrations.size());
    for (;;) {
        db.execute("BEGIN");
        try {
            // Instances started together take turns; each finds the work of the one before.
            db.run("SELECT pg_advisory_xact_lock($1)", {kMigrationLock});
            db.execute("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
            // Read again in every pass, and only under the advisory lock: that lock ends with each
            // transaction, so another instance may have applied the next step in between.
            auto rows = db.run("SELECT version FROM schema_version");
            int version = rows.rows() == 0 ? -1 : static_cast<int>(rows.int64(0, 0));
            if (version < 0) {
                db.execute("INSERT INTO schema_version (version) VALUES (0)");
                version = 0;
            }
            // Tables of a newer schema may not fit the queries here, so the program stops before
            // touching them; the throw goes through the rollback below.
            if (version > latest) {
                throw StorageError("the PostgreSQL database has schema version " + std::to_string(version) +
                                   ", newer than this program's " + std::to_string(latest) +
                                   "; refusing to open it (run a newer nestora-server)");
            }
            if (version == latest) {
                db.execute("COMMIT");
                return;
            }
            try {
                // An empty step runs no SQL but still raises the version, so the numbering stays
                // in line with the list.
                if (!migrations[static_cast<size_t>(version)].empty())
                    db.execute(migrations[static_cast<size_t>(version)]);
            } catch (const StorageError& e) {
                throw StorageError("migration of the PostgreSQL database to schema version " +
                                   std::to_string(version + 1) + " failed: " + e.what());
            }
            // In the same transaction as the step itself, so the recorded version and the tables
            // cannot drift apart.
            db.run("UPDATE schema_version SET version = $1", {version + 1});
            db.execute("COMMIT");
        } catch (...) {
            try {
                if (!db.broken()) db.execute("ROLLBACK");
            } catch (const StorageError&) {
                // The failure that brought us here is the one worth reporting.
            }
            throw;
        }
    }
}

// This store offers no snapshot, whatever is asked; callers must be ready for the empty answer.
std::optional<StateSnapshot> PgStorage::snapshot(std::string_view, std::string_view) {
    return std::nullopt;
}

// The work may run twice, so anything it changes outside the transaction must bear repeating. A
// conflict in the second run goes to the caller.
void PgStorage::transaction(const std::function<void(StorageTransaction&)>& work) {
    if (inTransaction) throw StorageError("storage transactions do not nest");
    inTransaction = true;
    // Clears the flag on every way out, exceptions included; otherwise this thread could never
    // open a transaction again.
    struct Leave {
        ~Leave() { inTransaction = false; }
    } leave;
    // Two friends' commands on two instances may lock their rows in opposite orders; PostgreSQL
    // then gives one up. Run afresh, it finds the other's work committed and goes on.
    try {
        attempt(work);
    } catch (const StorageConflict&) {
        attempt(work);
    }
}

// The lease is declared before the PgTransaction that uses its connection, so it is released last,
// after the COMMIT or ROLLBACK.
void PgStorage::attempt(const std::function<void(StorageTransaction&)>& work) {
    PgPool::Lease db(pool_);
    db->beginWithFirstStatement();
    PgTransaction tx(*db, states_);
    try {
        work(tx);
        // Inside the try, so a failed COMMIT is handled like failed work: the saved players are
        // dropped from the memory and the error goes on to the caller.
        db->execute("COMMIT");
    } catch (...) {
        // What the transaction held in memory may be undone now.
        for (const auto& [playerId, held] : tx.saved()) states_.drop(playerId);
        try {
            // A broken connection cannot carry a ROLLBACK. It goes back to the pool as it is, and
            // take() reconnects it before its next use.
            if (!db->broken()) db->execute("ROLLBACK");
        } catch (const StorageError&) {
            // The work's own failure is what its caller hears.
        }
        throw;
    }
    // Only now are the new states certain. Published before the COMMIT, they could reach other
    // threads and then be rolled back.
    for (const auto& [playerId, held] : tx.saved()) states_.put(playerId, held.version, held.state);
}

// Gives -1 when the version table has no row, the same mark migrate() uses for a database not yet
// numbered.
int PgStorage::schemaVersion() {
    PgPool::Lease db(pool_);
    auto rows = db->run("SELECT version FROM schema_version");
    return rows.rows() == 0 ? -1 : static_cast<int>(rows.int64(0, 0));
}

}  // namespace nestora::server
