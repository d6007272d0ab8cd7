/*
 * Runs the server's transactions on one writer thread, which takes queued jobs in groups, gives
 * each job a savepoint and commits the group once. With full sync a group then goes to the syncer
 * thread, which puts the log on the disk before waiting callers are woken and queued completions
 * pass to the replier thread. The transaction class works through kept prepared statements and
 * updates the player cache along with the rows, so undone work also clears the cache. Groups are
 * numbered, and the last durable number tells cache readers outside the writer which replies may
 * be repeated.
 */
#include "server/storage/SqliteStorage.h"

#include "server/storage/ReplyPacking.h"
#include "server/storage/SchemaSteps.h"
#include "server/storage/ThreadName.h"
#include "server/storage/ThreadPriority.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>
#include <utility>

namespace nestora::server {

namespace {
// The order is a contract with readPlayer, which reads these columns by number, 0 to 6. SELECT and
// RETURNING both use this list, so a new column goes at the end here and gets its own read there.
constexpr std::string_view kPlayerColumns =
    "id, network, network_user_id, device_id, achievements_id, created, login_secret";

PlayerRecord readPlayer(const SqliteStatement& row) {
    PlayerRecord player;
    player.id = row.columnInt64(0);
    player.network = row.columnOptionalText(1);
    player.networkUserId = row.columnOptionalText(2);
    player.deviceId = row.columnOptionalText(3);
    player.achievementsId = row.columnOptionalText(4);
    player.created = row.columnInt64(5);
    player.loginSecret = row.columnOptionalText(6);
    return player;
}

// Stored JSON is outside input too: a document that does not read back as an object is
// refused rather than taken as empty, so a later save cannot silently wipe a player.
nlohmann::json readObject(const std::string& text, std::string_view what) {
    // Parsing runs without exceptions: broken text gives a discarded value, which is not an object
    // either. One test therefore refuses both cut-off text and valid JSON of another kind, such as
    // [1].
    nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
    if (!value.is_object()) throw StorageError("stored " + std::string(what) + " is not a JSON object");
    return value;
}

// The column numbers follow the SELECT lists of the two mob progress look-ups, which have to stay
// alike. The achievements id and the key hash may be NULL and stay empty optionals.
MobProgress readMobProgress(const SqliteStatement& row) {
    MobProgress progress;
    progress.deviceId = row.columnText(0);
    progress.achievementsId = row.columnOptionalText(1);
    progress.progress = readObject(row.columnText(2), "mob-server progress of a device");
    progress.migrated = row.columnInt64(3) != 0;
    progress.updated = row.columnInt64(4);
    progress.deviceKeyHash = row.columnOptionalText(5);
    return progress;
}

// Reads columns 0 to 9 in the order pushTokensOf selects them. The texts are plain strings here,
// so a NULL would read as an empty one.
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
    // Built by runJob for a single job and gone when that job ends; it only borrows the
    // connection, the cache and the writer's list of replaced states.
    SqliteTransaction(SqliteDatabase& db, PlayerCache& cache, std::uint64_t group,
                      std::vector<std::shared_ptr<const PlayerState>>& replaced)
        : db_(db), cache_(cache), group_(group), replaced_(replaced) {}

    // Looking first and inserting after cannot race: the writer thread runs one job at a time, and
    // the group's immediate transaction keeps other connections from writing. The time is used
    // only when a row is created.
    PlayerRecord findOrCreatePlayerByNetwork(std::string_view network, std::string_view networkUserId,
                                             std::int64_t now) override {
        if (auto found = findPlayerByNetwork(network, networkUserId)) return *found;
        // RETURNING hands back the whole new row, with the id SQLite gave it, so no second SELECT
        // is needed.
        auto& insert = db_.statement(
            "INSERT INTO players (network, network_user_id, created) VALUES (?1, ?2, ?3) RETURNING " +
            std::string(kPlayerColumns));
        insert.bind(1, network).bind(2, networkUserId).bind(3, now);
        PlayerRecord player = takeInsertedPlayer(insert);
        // The record enters the cache before the commit. That holds because runJob and runGroup
        // clear the cache when they undo work.
        cache_.putPlayer(player);
        return player;
    }

    // Matches only players without a network: a network player whose row carries the same device
    // id is not found here. This path neither asks the player cache nor fills it.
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
        // The record is returned as a copy, so the caller keeps it whatever later happens to the
        // cache entry.
        if (const PlayerRecord* cached = cache_.playerByNetwork(network, networkUserId)) return *cached;
        auto& select = db_.statement("SELECT " + std::string(kPlayerColumns) +
                                     " FROM players WHERE network = ?1 AND network_user_id = ?2");
        select.bind(1, network).bind(2, networkUserId);
        return remember(takePlayer(select));
    }

    std::optional<PlayerRecord> findPlayer(std::int64_t playerId) override {
        if (const PlayerRecord* cached = cache_.player(playerId)) return *cached;
        auto& select = db_.statement("SELECT " + std::string(kPlayerColumns) + " FROM players WHERE id = ?1");
        select.bind(1, playerId);
        return remember(takePlayer(select));
    }

    void setPlayerDevice(std::int64_t playerId, std::optional<std::string_view> deviceId,
                         std::optional<std::string_view> achievementsId) override {
        // coalesce keeps the stored value where the new one is NULL. With a device id and no
        // achievements id, only device_id changes; this call can therefore set either column but
        // not clear it.
        auto& update = db_.statement(
            "UPDATE players SET device_id = coalesce(?2, device_id), "
            "achievements_id = coalesce(?3, achievements_id) WHERE id = ?1");
        // The cached record is dropped rather than patched, so the next look-up reads the row as
        // it was really written.
        cache_.dropPlayer(playerId);
        update.bind(1, playerId).bind(2, deviceId).bind(3, achievementsId).run();
        // SQLite counts a matched row even when its values stay the same, so any count but one
        // means the id is unknown. The exception makes runJob undo the whole job.
        if (update.changes() != 1) throw StorageError("no player " + std::to_string(playerId));
    }

    void setLoginSecret(std::int64_t playerId, std::string_view secret) override {
        auto& update = db_.statement("UPDATE players SET login_secret = ?2 WHERE id = ?1");
        // The cached record carries the login secret too, so it has to go along with the old
        // value.
        cache_.dropPlayer(playerId);
        update.bind(1, playerId).bind(2, secret).run();
        if (update.changes() != 1) throw StorageError("no player " + std::to_string(playerId));
    }

    DeviceKeyBinding deviceKeyBinding(std::int64_t playerId, std::string_view keyHash) override {
        auto& select =
            db_.statement("SELECT proved FROM player_device_keys WHERE player_id = ?1 AND key_hash = ?2");
        select.bind(1, playerId).bind(2, keyHash);
        DeviceKeyBinding binding = DeviceKeyBinding::None;
        // No row means the key is not bound to this player at all, which is different from a row
        // whose proved column is 0.
        if (select.step())
            binding = select.columnInt64(0) != 0 ? DeviceKeyBinding::Proved : DeviceKeyBinding::Unproved;
        // A SELECT left standing on a row stays active after the commit and holds its view of the
        // database open. The single-row reads here therefore end with a reset once their values
        // are copied.
        select.reset();
        return binding;
    }

    void bindDeviceKey(std::int64_t playerId, std::string_view keyHash, std::int64_t now,
                       bool proved) override {
        // max lets proof only grow: stored 1 with a new 0 stays 1, and stored 0 with a new 1
        // becomes 1. The bound time of an existing row is left as it was first written.
        db_.statement(
               "INSERT INTO player_device_keys (player_id, key_hash, bound, proved) VALUES (?1, ?2, ?3, ?4) "
               "ON CONFLICT DO UPDATE SET proved = max(proved, excluded.proved)")
            .bind(1, playerId)
            .bind(2, keyHash)
            .bind(3, now)
            .bind(4, proved)
            .run();
    }

    // Returns how many bindings were removed, 0 when the player had no unproved one. Proved keys
    // stay.
    int unbindUnprovedDeviceKeys(std::int64_t playerId) override {
        auto& remove = db_.statement("DELETE FROM player_device_keys WHERE player_id = ?1 AND proved = 0");
        remove.bind(1, playerId).run();
        return static_cast<int>(remove.changes());
    }

    bool onlyProvedDeviceKeys(std::int64_t playerId) override {
        // The smallest proved value decides for all keys: 1 and 1 give true, 1 and 0 give false.
        // Without keys min is NULL, which coalesce makes 0, and the count of 0 already answers
        // false.
        auto& select = db_.statement(
            "SELECT count(*), coalesce(min(proved), 0) FROM player_device_keys WHERE player_id = ?1");
        select.bind(1, playerId);
        const bool only = select.step() && select.columnInt64(0) > 0 && select.columnInt64(1) != 0;
        select.reset();
        return only;
    }

    PlayerState loadState(std::int64_t playerId) override {
        // An entry answers even when the player has no stored row: the empty state was cached with
        // stored = false, so the database is not asked again.
        if (const PlayerCache::Entry* cached = cache_.state(playerId)) return *cached->state;
        auto& select = db_.statement(
            "SELECT user, boosters, amulets, pet, social, extra FROM player_state WHERE player_id = ?1");
        select.bind(1, playerId);
        PlayerState state;
        // Tells an absent row from one with empty groups. The cache keeps this flag, and saveState
        // chooses between a partial and a whole write by it.
        bool stored = false;
        const std::string of = " of player " + std::to_string(playerId);
        if (select.step()) {
            state.user = readObject(select.columnText(0), "user record" + of);
            state.boosters = readObject(select.columnText(1), "boosters" + of);
            state.amulets = readObject(select.columnText(2), "amulets" + of);
            state.pet = readObject(select.columnText(3), "pet" + of);
            state.social = readObject(select.columnText(4), "social state" + of);
            state.extra = readObject(select.columnText(5), "state" + of);
            stored = true;
        }
        select.reset();
        if (stored) state.levels = loadLevels(playerId, of);
        // The cache hands back the state it held before, if any, and keep() puts off freeing it.
        keep(cache_.putState(playerId, state, stored));
        return state;
    }

    // Collects the player's levels, one row each; the text in `of` only completes error messages.
    WonLevels loadLevels(std::int64_t playerId, const std::string& of) {
        auto& select = db_.statement("SELECT level_key, record FROM player_levels WHERE player_id = ?1");
        select.bind(1, playerId);
        WonLevels levels;
        while (select.step()) {
            const std::string key = select.columnText(0);
            nlohmann::json record = nlohmann::json::parse(select.columnText(1), nullptr, false);
            // A level record may be any valid JSON, not just an object as in readObject. One
            // unreadable record fails the whole load, since a state missing that level could later
            // be saved as the truth.
            if (record.is_discarded()) {
                select.reset();
                throw StorageError("stored won level " + key + of + " is not JSON");
            }
            levels.set(key, std::move(record));
        }
        return levels;
    }

    // The cached state stands for the stored rows, so a player whose entry is marked stored gets
    // only the differences written. The cache entry is replaced only after the writes have
    // succeeded.
    void saveState(std::int64_t playerId, PlayerState state, std::int64_t now) override {
        const PlayerCache::Entry* cached = cache_.state(playerId);
        if (cached != nullptr && cached->stored) {
            PreparedState prepared = prepareState(*cached->state, std::move(state));
            if (prepared.unchanged()) return;  // the cached state stands, and its version
            writeChangedGroups(playerId, prepared, now);
            state = std::move(prepared.state);
        } else {
            // Nothing is known about the stored rows here, either because the player is not cached
            // or because no row was found at the last load. The whole state is written, which
            // works whether or not a row exists.
            saveWholeState(playerId, state, now);
        }
        keep(cache_.putState(playerId, std::move(state), true));
    }

    bool savePreparedState(std::int64_t playerId, std::uint64_t baseVersion, PreparedState& prepared,
                           std::int64_t now) override {
        const PlayerCache::Entry* cached = cache_.state(playerId);
        // The prepared differences hold only against the exact state they were made from. If that
        // entry is gone, has no stored row or has another version, nothing is written, and false
        // tells the caller that this preparation cannot be used.
        if (cached == nullptr || !cached->stored || cached->version != baseVersion) return false;
        // Nothing to write counts as success, and the entry keeps its version, so other work
        // prepared against it still fits.
        if (prepared.unchanged()) return true;
        writeChangedGroups(playerId, prepared, now);
        keep(cache_.putState(playerId, std::move(prepared.state), true));
        return true;
    }

    // Only the groups and won levels that differ from what is stored are written again: most
    // commands touch one or two groups, a level end one level.
    void writeChangedGroups(std::int64_t playerId, const PreparedState& prepared, std::int64_t now) {
        for (const auto& [column, text] : prepared.changed) {
            auto& update = db_.statement(updateGroupSql(column));
            update.bind(1, playerId).bind(2, text).bind(3, now).run();
            // The cache said this row exists. If the update matches none, the exception undoes the
            // job instead of losing the group's new text silently.
            if (update.changes() != 1)
                throw StorageError("no stored state of player " + std::to_string(playerId));
        }
        for (const auto& [key, record] : prepared.changedLevels) writeLevel(playerId, key, record);
        for (const std::string& key : prepared.droppedLevels)
            db_.statement("DELETE FROM player_levels WHERE player_id = ?1 AND level_key = ?2")
                .bind(1, playerId)
                .bind(2, key)
                .run();
    }

    // Inserts a level or replaces its record, so callers need not know whether the player had
    // already won it.
    void writeLevel(std::int64_t playerId, std::string_view key, std::string_view record) {
        db_.statement(
               "INSERT INTO player_levels (player_id, level_key, record) VALUES (?1, ?2, ?3) "
               "ON CONFLICT (player_id, level_key) DO UPDATE SET record = excluded.record")
            .bind(1, playerId)
            .bind(2, key)
            .bind(3, record)
            .run();
    }

    // A column name cannot be bound as a parameter, so one UPDATE text per state group is built on
    // the first call and reused. The kept views point at the names from stateGroups(), which have
    // to live as long as the program.
    static const std::string& updateGroupSql(std::string_view column) {
        static const auto texts = [] {
            std::vector<std::pair<std::string_view, std::string>> all;
            for (const StateGroup& group : stateGroups())
                all.emplace_back(group.column, "UPDATE player_state SET " + std::string(group.column) +
                                                   " = ?2, updated = ?3 WHERE player_id = ?1");
            return all;
        }();
        for (const auto& [name, sql] : texts)
            if (name == column) return sql;
        // Only names listed by stateGroups() reach SQL; any other name ends the job here.
        throw StorageError("no state column " + std::string(column));
    }

    void saveWholeState(std::int64_t playerId, const PlayerState& state, std::int64_t now) {
        auto& upsert = db_.statement(
            "INSERT INTO player_state (player_id, user, boosters, amulets, pet, social, extra, updated) "
            "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8) ON CONFLICT (player_id) DO UPDATE SET "
            "user = excluded.user, boosters = excluded.boosters, "
            "amulets = excluded.amulets, pet = excluded.pet, social = excluded.social, "
            "extra = excluded.extra, updated = excluded.updated");
        upsert.bind(1, playerId)
            .bind(2, storedJsonText(state.user))
            .bind(3, storedJsonText(state.boosters))
            .bind(4, storedJsonText(state.amulets))
            .bind(5, storedJsonText(state.pet))
            .bind(6, storedJsonText(state.social))
            .bind(7, storedJsonText(state.extra))
            .bind(8, now)
            .run();
        // All level rows go first, since the upserts alone would leave levels the new state lacks.
        // With a and b stored and a new state of b and c, exactly b and c remain.
        db_.statement("DELETE FROM player_levels WHERE player_id = ?1").bind(1, playerId).run();
        for (const auto& [key, entry] : state.levels.records())
            writeLevel(playerId, key, storedJsonText(entry->record));
    }

    std::optional<AppliedCommand> findAppliedCommand(std::int64_t playerId, const RequestKey& key) override {
        auto& select = db_.statement(
            "SELECT act, reply, applied, sig, packed_reply FROM applied_commands WHERE player_id = ?1 AND "
            "rid = ?2 AND device = ?3");
        // The player, the request id and the device together identify a command, so the same
        // request id from another device is a different one.
        select.bind(1, playerId).bind(2, key.rid).bind(3, key.device);
        std::optional<AppliedCommand> found;
        if (select.step()) {
            found = AppliedCommand{
                select.columnText(0), select.columnText(1), select.columnInt64(2), select.columnText(3), {}};
            // A packed reply takes the place of the reply column, which was stored empty in that
            // case. Callers see the unpacked text either way.
            if (!select.columnIsNull(4)) found->reply = unpackReply(select.columnBlob(4));
        }
        select.reset();
        return found;
    }

    // Long replies are kept packed (`packed_reply`, with `reply` empty), short ones as they are.
    void recordAppliedCommand(std::int64_t playerId, const RequestKey& key,
                              const AppliedCommand& command) override {
        const std::string& reply = command.replyText();
        // The length of the plain text alone decides, and a reply of exactly kPackRepliesFrom
        // bytes is packed. A packed form that came with a shorter reply is not stored.
        const bool packs = reply.size() >= kPackRepliesFrom;
        std::string packedHere;
        if (packs && command.packedReply.empty()) packedHere = packReply(reply);
        // A form the caller already packed is used as it is; packing here happens only when it is
        // missing, because it takes time on the writer thread that every queued job waits for.
        const std::string& packed = command.packedReply.empty() ? packedHere : command.packedReply;
        auto& insert = db_.statement(
            "INSERT INTO applied_commands (player_id, rid, act, reply, applied, sig, packed_reply, device) "
            "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
        // Parameters are matched by number, not by the order of these calls. Numbers 4 and 7 are
        // left for the branch below, which fills one column and leaves the other without content.
        insert.bind(1, playerId)
            .bind(2, key.rid)
            .bind(8, key.device)
            .bind(3, command.act)
            .bind(5, command.applied)
            .bind(6, command.sig);
        if (packs) {
            insert.bind(4, std::string_view("")).bindBlob(7, packed);
        } else {
            insert.bind(4, reply).bind(7, nullptr);
        }
        insert.run();
        // The cache notes the command with its group number, which lets snapshot() hold the reply
        // back until that group is durable.
        cache_.noteApplied(playerId, key, command, group_);
    }

    // Rows follow each other in the order their commands were applied (to within the second a
    // group takes), so the old ones are the first: one look at the first row tells whether
    // anything is due, without an index by time that every command would have to write.
    void forgetAppliedCommandsBefore(std::int64_t time) override {
        auto& oldest = db_.statement("SELECT applied FROM applied_commands ORDER BY rowid LIMIT 1");
        // An empty table gives no row and so counts as nothing due.
        const bool due = oldest.step() && oldest.columnInt64(0) < time;
        oldest.reset();
        if (!due) return;
        cache_.forgetAppliedBefore(time);
        // The inner SELECT limits one call to kForgetBatch rows, so a long backlog is spread over
        // several calls. The time is tested again for each row because the order is only nearly by
        // time: with a limit of 12 and first rows from 10, 13 and 11, those from 10 and 11 go and
        // 13 stays.
        db_.statement(
               "DELETE FROM applied_commands WHERE rowid IN "
               "(SELECT rowid FROM applied_commands ORDER BY rowid LIMIT ?2) AND applied < ?1")
            .bind(1, time)
            .bind(2, SqliteStorage::kForgetBatch)
            .run();
    }

    std::optional<MobProgress> findMobProgressByDevice(std::string_view deviceId) override {
        auto& select = db_.statement(
            "SELECT device_id, achievements_id, progress, migrated, updated, device_key_hash FROM "
            "mob_progress WHERE "
            "device_id = ?1");
        select.bind(1, deviceId);
        return takeMobProgress(select);
    }

    std::optional<MobProgress> findMobProgressByAchievements(std::string_view achievementsId) override {
        // Several devices may share one achievements id; the progress updated last is the one
        // returned.
        auto& select = db_.statement(
            "SELECT device_id, achievements_id, progress, migrated, updated, device_key_hash FROM "
            "mob_progress "
            "WHERE achievements_id = ?1 ORDER BY updated DESC LIMIT 1");
        select.bind(1, achievementsId);
        return takeMobProgress(select);
    }

    // There is one row per device, and a save replaces all its other columns. An empty
    // achievements id or key hash therefore overwrites a stored one with NULL, unlike in
    // setPlayerDevice.
    void saveMobProgress(const MobProgress& progress) override {
        auto& upsert = db_.statement(
            "INSERT INTO mob_progress (device_id, achievements_id, progress, migrated, updated, "
            "device_key_hash) "
            "VALUES (?1, ?2, ?3, ?4, ?5, ?6) ON CONFLICT (device_id) DO UPDATE SET "
            "achievements_id = excluded.achievements_id, progress = excluded.progress, "
            "migrated = excluded.migrated, updated = excluded.updated, device_key_hash = "
            "excluded.device_key_hash");
        upsert.bind(1, progress.deviceId)
            .bind(2, progress.achievementsId)
            .bind(3, storedJsonText(progress.progress))
            .bind(4, progress.migrated)
            .bind(5, progress.updated)
            .bind(6, progress.deviceKeyHash)
            .run();
    }

    // The token is the key, so a token saved again for another user moves to that user instead of
    // appearing twice.
    void savePushToken(const PushToken& token) override {
        auto& upsert = db_.statement(
            "INSERT INTO push_tokens (token, network, network_user_id, platform, time_zone, name, sex, "
            "birth_date, "
            "language, updated) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10) ON CONFLICT (token) DO "
            "UPDATE SET "
            "network = excluded.network, network_user_id = excluded.network_user_id, platform = "
            "excluded.platform, "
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
        // Newest tokens come first, and the token itself settles equal times, so the order is the
        // same on each call. The loop runs the SELECT to its end, which closes the read without a
        // reset.
        auto& select = db_.statement(
            "SELECT token, network, network_user_id, platform, time_zone, name, sex, birth_date, language, "
            "updated "
            "FROM push_tokens WHERE network = ?1 AND network_user_id = ?2 ORDER BY updated DESC, token");
        select.bind(1, network).bind(2, networkUserId);
        std::vector<PushToken> tokens;
        while (select.step()) tokens.push_back(readPushToken(select));
        return tokens;
    }

    bool addBugReport(const BugReportFile& file) override {
        auto& insert = db_.statement(
            "INSERT INTO bug_reports (name, size, uploaded) VALUES (?1, ?2, ?3) ON CONFLICT (name) DO "
            "NOTHING");
        insert.bind(1, file.name).bind(2, file.size).bind(3, file.uploaded).run();
        // A name already taken leaves the stored row untouched and changes no row, so the caller
        // gets false.
        return insert.changes() == 1;
    }

    std::optional<BugReportFile> findBugReport(std::string_view name) override {
        auto& select = db_.statement("SELECT name, size, uploaded FROM bug_reports WHERE name = ?1");
        select.bind(1, name);
        std::optional<BugReportFile> found;
        if (select.step())
            found = BugReportFile{select.columnText(0), select.columnInt64(1), select.columnInt64(2)};
        select.reset();
        return found;
    }

    std::int64_t bugReportBytes() override {
        // An aggregate without grouping gives one row even for an empty table, so the step's
        // result needs no test. The sum would be NULL there, and coalesce makes it 0.
        auto& select = db_.statement("SELECT coalesce(sum(size), 0) FROM bug_reports");
        select.step();
        const std::int64_t bytes = select.columnInt64(0);
        select.reset();
        return bytes;
    }

    std::optional<BugReportFile> takeOldestBugReport() override {
        // Finds, deletes and returns the oldest report in one statement; the rowid settles equal
        // upload times, so the one inserted first goes first. An empty table gives no report.
        auto& select = db_.statement(
            "DELETE FROM bug_reports WHERE rowid = (SELECT rowid FROM bug_reports ORDER BY uploaded, rowid "
            "LIMIT 1) "
            "RETURNING name, size, uploaded");
        std::optional<BugReportFile> found;
        if (select.step())
            found = BugReportFile{select.columnText(0), select.columnInt64(1), select.columnInt64(2)};
        // Steps past the returned row so that the delete is complete before the statement is
        // reset.
        select.run();
        select.reset();
        return found;
    }

private:
    // The replaced state is freed once the group is handed on, not while it holds the log.
    void keep(std::shared_ptr<const PlayerState> replaced) {
        if (replaced) replaced_.push_back(std::move(replaced));
    }

    // Only found players are cached: an unknown id or network user is looked up in the database
    // each time.
    std::optional<PlayerRecord> remember(std::optional<PlayerRecord> player) {
        if (player) cache_.putPlayer(*player);
        return player;
    }

    // Copies at most one row out and resets the statement, so nothing returned depends on it any
    // more.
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
    PlayerCache& cache_;
    std::uint64_t group_;  // the writer's number of the group this runs in
    std::vector<std::shared_ptr<const PlayerState>>& replaced_;
};

}  // namespace

SqliteStorage::SqliteStorage(const SqliteStorageOptions& options)
    : SqliteStorage(options, sqliteMigrations()) {}

// The order matters: the connection is used from this thread until the migrations are done, and
// belongs to the writer once that thread starts. The syncer and the replier start before the
// writer, which feeds them.
SqliteStorage::SqliteStorage(const SqliteStorageOptions& options,
                             std::span<const std::string_view> migrations)
    : file_(options.dataDir / kFileName),
      times_(options.stageTimes ? std::make_unique<StageTimes>() : nullptr) {
    // A folder that already exists is not an error for this call.
    std::error_code error;
    std::filesystem::create_directories(options.dataDir, error);
    if (error)
        throw StorageError("cannot create data folder " + options.dataDir.string() + ": " + error.message());
    // With Full the commits themselves only reach the operating system; the syncer thread
    // puts the log on the disk before anyone hears back, so the writer need not wait for it.
    db_ = std::make_unique<SqliteDatabase>(file_, SqliteSync::Normal, options.busyTimeoutMs);
    migrate(migrations);
    if (options.sync == SqliteSync::Full) {
        const std::string wal = file_.string() + "-wal";
        // The syncer needs its own descriptor of the log for fdatasync. By now the migrations have
        // used the database in WAL mode, so the log file exists.
        walFd_ = ::open(wal.c_str(), O_RDONLY | O_CLOEXEC);
        if (walFd_ < 0) throw StorageError("cannot open the log " + wal + ": " + std::strerror(errno));
        if (::fdatasync(walFd_) != 0) {  // the migrations' commits
            // The reason is read before close, which may set errno itself.
            const std::string why = std::strerror(errno);
            ::close(walFd_);
            throw StorageError("cannot put the log " + wal + " on the disk: " + why);
        }
        syncer_ = std::thread([this] { syncLoop(); });
    }
    checkpointer_ = std::make_unique<WalCheckpointer>(file_, kCheckpointEvery);
    replier_ = std::thread([this] { replyLoop(); });
    writer_ = std::thread([this] { writerLoop(); });
    // A refused priority does not stop the store: the threads run as they are and the reason is
    // kept. Later threads are tried only while none was refused, so the first refusal is the one
    // reported.
    if (options.realtimePriority > 0) {
        priorityRefusal_ = setRealtimePriority(writer_, options.realtimePriority);
        if (priorityRefusal_.empty() && syncer_.joinable())
            priorityRefusal_ = setRealtimePriority(syncer_, options.realtimePriority);
        if (priorityRefusal_.empty())
            priorityRefusal_ = setRealtimePriority(replier_, options.realtimePriority);
    }
}

// Threads end in the order work flows through them. The writer empties its queue into the syncer,
// the syncer passes its last groups to the replier, and the replier runs the remaining
// completions. Stopping a later stage first would leave accepted jobs unanswered, and the log's
// descriptor can close only after the last sync.
SqliteStorage::~SqliteStorage() {
    {
        std::lock_guard lock(mutex_);
        // The flag is set under the mutex, so the writer cannot miss it between testing its
        // condition and going to sleep.
        stopping_ = true;
    }
    queued_.notify_all();
    writer_.join();
    checkpointer_.reset();
    if (syncer_.joinable()) {
        {
            std::lock_guard lock(syncMutex_);
            syncStopping_ = true;
        }
        syncQueued_.notify_all();
        syncer_.join();
    }
    {
        std::lock_guard lock(replyMutex_);
        replyStopping_ = true;
    }
    replyQueued_.notify_all();
    replier_.join();  // after it has run every completion handed to it
    if (walFd_ >= 0) ::close(walFd_);
    if (times_) std::fprintf(stderr, "store stage times:\n%s", times_->report().c_str());
}

// Gives -1 when the table has no row yet, which sets a fresh database apart from one at version 0.
int SqliteStorage::readVersion() {
    auto& select = db_->statement("SELECT version FROM schema_version");
    const int version = select.step() ? static_cast<int>(select.columnInt64(0)) : -1;
    select.reset();
    return version;
}

// Each round runs one script in a transaction of its own. With three scripts and a database at
// version 1, scripts 1 and 2 run, and the next round reads 3 and stops. An interrupted start goes
// on from the last step committed.
void SqliteStorage::migrate(std::span<const std::string_view> migrations) {
    const int latest = static_cast<int>(migrations.size());
    for (;;) {
        // The write lock is taken before the version is read, so two processes opening the same
        // file cannot both run the same step.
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
                throw StorageError("database " + file_.string() + " has schema version " +
                                   std::to_string(version) + ", newer than this program's " +
                                   std::to_string(latest) +
                                   "; refusing to open it (run a newer nestora-server)");
            }
            if (version == latest) {
                db_->execute("COMMIT");
                return;
            }
            try {
                // The version doubles as the index of the script that leads to the next one. A
                // script runs inside this transaction and so must not begin or commit one itself.
                db_->executeScript(migrations[static_cast<size_t>(version)]);
            } catch (const StorageError& e) {
                throw StorageError("migration of " + file_.string() + " to schema version " +
                                   std::to_string(version + 1) + " failed: " + e.what());
            }
            // The new version is committed together with the script's changes: either both are
            // there after a crash or neither is.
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

// Answers on the caller's thread from the cache alone. Nothing comes back when the player is not
// cached or the store has stopped; the database is not asked.
std::optional<StateSnapshot> SqliteStorage::snapshot(std::string_view network,
                                                     std::string_view networkUserId) {
    if (broken_) return std::nullopt;
    // Read before the cache: a group whose commit failed is gone from the cache before its
    // number is published, so an entry seen after this load with a number up to it is durable.
    const std::uint64_t durable = durableGroup_.load(std::memory_order_acquire);
    auto cached = cache_.snapshot(network, networkUserId);
    if (!cached) return std::nullopt;
    StateSnapshot snapshot{
        std::move(cached->player), std::move(cached->state), cached->version, std::nullopt, {}, {}};
    if (cached->last) {
        // The request key is given even when its reply is not yet durable. With group 41 durable
        // and the last command in group 42, the snapshot names the request but leaves the reply
        // and its sig empty.
        snapshot.lastRequest = cached->last->key;
        // Only a reply whose group is on the disk may go out again without the writer.
        if (cached->last->group <= durable) {
            snapshot.lastReply = std::move(cached->last->reply);
            snapshot.lastSig = std::move(cached->last->sig);
        }
    }
    return snapshot;
}

int SqliteStorage::schemaVersion() {
    int version = -1;
    // The connection belongs to the writer thread, so even this small read goes through the queue.
    transaction([&](StorageTransaction&) { version = readVersion(); });
    return version;
}

// One writer thread runs every transaction on the connection. Commands that queue up while a
// group runs make the next group: each runs in a savepoint of one open transaction and the
// group commits once. Nobody hears back before the commit that holds its work, so an answered
// command is as durable as with a commit of its own.
void SqliteStorage::transaction(const std::function<void(StorageTransaction&)>& work) {
    // The writer would wait here for a job that only it can run, and never wake.
    if (std::this_thread::get_id() == writer_.get_id())
        throw StorageError("storage transactions do not nest");
    // The job lives on this stack frame and the queue holds only its address, so this function
    // must not return before the batch is answered.
    Job job{&work};
    if (times_) job.queued = StageTimes::Clock::now();
    {
        std::lock_guard lock(mutex_);
        if (stopping_) throw StorageError("the store is closing");
        if (broken_) throw StorageError("the store stopped after its log could not be put on the disk");
        if (!openBatch_) openBatch_ = std::make_shared<AnswerBatch>();
        // Joining the batch and entering the queue happen under one lock, so the writer never
        // takes a job its batch does not count yet.
        job.batch = openBatch_;
        job.batch->join();
        queue_.push_back(&job);
    }
    queued_.notify_one();
    job.batch->wait();
    if (times_) {
        times_->addSince(StageTimes::Wake, job.released);
        times_->addSince(StageTimes::Total, job.queued);
    }
    // The work's own exception surfaces in the thread that asked for it, as if it had run there.
    if (job.error) std::rethrow_exception(job.error);
}

// The same path without a waiting caller: the job lives on the heap until its completion ran.
void SqliteStorage::queueTransaction(std::function<void(StorageTransaction&)> work, TransactionDone done) {
    auto job = std::make_unique<Job>();
    job->ownedWork = std::move(work);
    // The pointer leads into the same heap object, so a job has to stay at its address once this
    // is set. From the queue on it is a raw pointer, until release() takes ownership again.
    job->work = &job->ownedWork;
    job->done = std::move(done);
    if (times_) job->queued = StageTimes::Clock::now();
    std::exception_ptr refused;
    {
        std::lock_guard lock(mutex_);
        if (stopping_)
            refused = std::make_exception_ptr(StorageError("the store is closing"));
        else if (broken_)
            refused = std::make_exception_ptr(
                StorageError("the store stopped after its log could not be put on the disk"));
        else
            queue_.push_back(job.release());
    }
    // A refused job's completion runs at once on the caller's thread. The mutex is free by then,
    // so the completion may call the store again without blocking itself.
    if (refused) return job->done(refused);
    queued_.notify_one();
}

void SqliteStorage::writerLoop() {
    nameThisThread("store-writer");
    std::vector<Job*> group;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            // Stopping alone does not end the loop: jobs accepted before it are still run, and the
            // thread leaves only when the queue is empty.
            queued_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) return;  // stopping, and nothing left to run
            // The cap bounds how long one transaction grows and how long its first job waits for
            // the commit; the rest stays queued in order for the next group.
            const size_t take = std::min(queue_.size(), static_cast<size_t>(kMaxBatch));
            group.assign(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(take));
            queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(take));
            // Callers from now on are answered apart from these: a batch spans at most the jobs
            // queued at one take (two groups when more were queued than a group takes).
            openBatch_.reset();
        }
        // The syncer may stop the store while jobs are queued. They are answered with an error and
        // never reach the database.
        if (broken_) {
            for (Job* job : group)
                job->error = std::make_exception_ptr(StorageError("the store has stopped"));
            release(group);
            continue;
        }
        if (times_) {
            const auto started = StageTimes::Clock::now();
            for (Job* job : group) times_->addSince(StageTimes::QueueWait, job->queued);
            times_->add(StageTimes::GroupSize, static_cast<std::int64_t>(group.size()));
            runGroup(group);
            times_->addSince(StageTimes::GroupRun, started);
            const auto committed = StageTimes::Clock::now();
            for (Job* job : group) job->committed = committed;
        } else {
            runGroup(group);
        }
        finishGroup(group, groupNumber_);
        replacedStates_.clear();  // while the log syncs
    }
}

// Answers a finished group. Jobs without a batch came from queueTransaction and go to the replier;
// the others belong to waiting callers. The batches are held by shared pointers of this function's
// own, because a woken caller destroys its job and the reference in it.
void SqliteStorage::release(std::vector<Job*>& group) {
    if (times_) {
        const auto now = StageTimes::Clock::now();
        for (Job* job : group) job->released = now;
    }
    // A waiting caller's job lives on its stack, and the caller returns once its batch is woken:
    // those jobs are not touched after the wakes. Queued jobs are the store's until completed.
    std::vector<std::shared_ptr<AnswerBatch>> answered;
    std::vector<std::unique_ptr<Job>> queued;
    for (Job* job : group) {
        if (!job->batch)
            queued.emplace_back(job);
        else if (job->batch->answerOne())
            answered.push_back(job->batch);
    }
    // From here the pointers may lead to jobs already gone, so the list is emptied before anyone
    // is woken.
    group.clear();
    for (const auto& batch : answered) batch->wakeAll();
    if (queued.empty()) return;
    {
        std::lock_guard lock(replyMutex_);
        for (auto& job : queued) unreplied_.push_back(std::move(job));
    }
    replyQueued_.notify_one();
}

// The completions run apart from the syncer, so that it starts the next sync at once.
void SqliteStorage::replyLoop() {
    nameThisThread("store-replier");
    std::vector<std::unique_ptr<Job>> batch;
    for (;;) {
        {
            std::unique_lock lock(replyMutex_);
            replyQueued_.wait(lock, [&] { return replyStopping_ || !unreplied_.empty(); });
            if (unreplied_.empty()) return;
            // Taking the whole list at once lets the completions run without the lock, so
            // release() is not held up by a slow one.
            batch.swap(unreplied_);
        }
        complete(std::move(batch));
        batch.clear();
    }
}

// On the store's replier thread: a completion writes its reply from here, where a hand-over to
// the front's threads would wake one for every command.
void SqliteStorage::complete(std::vector<std::unique_ptr<Job>> jobs) {
    // Each job is completed and freed before the next one starts. A completion must not throw:
    // nothing on this thread catches it, and an exception leaving a thread ends the process.
    for (auto& job : jobs) {
        if (times_) {
            times_->addSince(StageTimes::Wake, job->released);
            times_->addSince(StageTimes::Total, job->queued);
        }
        // The work goes first: what it holds may belong to whoever the answer releases.
        job->ownedWork = nullptr;
        job->done(job->error);
        job.reset();
    }
}

void SqliteStorage::finishGroup(std::vector<Job*>& group, std::uint64_t number) {
    // Without a log descriptor the commit itself is all that was promised, so the group counts as
    // durable and is answered right away.
    if (walFd_ < 0) {
        durableGroup_.store(number, std::memory_order_release);
        release(group);
        return;
    }
    {
        std::lock_guard lock(syncMutex_);
        // Groups pile up here while a sync runs. If 7 and 8 arrive meanwhile, the next sync covers
        // the jobs of both and publishes 8.
        unsynced_.insert(unsynced_.end(), group.begin(), group.end());
        lastUnsyncedGroup_ = number;
    }
    group.clear();
    syncQueued_.notify_one();
}

// Each sync starts after the commits of the groups it releases have been written, so it covers
// them, and every group committed while it ran waits for the next one.
void SqliteStorage::syncLoop() {
    nameThisThread("store-syncer");
    std::vector<Job*> batch;
    for (;;) {
        std::uint64_t covered = 0;
        {
            std::unique_lock lock(syncMutex_);
            syncQueued_.wait(lock, [&] { return syncStopping_ || !unsynced_.empty(); });
            if (unsynced_.empty()) return;
            batch.swap(unsynced_);
            // Read under the same lock as the jobs are taken, so the number belongs to exactly
            // these jobs and not to a group committed later.
            covered = lastUnsyncedGroup_;
        }
        const auto syncStarted = StageTimes::Clock::now();
        const int synced = ::fdatasync(walFd_);
        if (times_) {
            times_->addSince(StageTimes::Fdatasync, syncStarted);
            for (Job* job : batch) times_->addSince(StageTimes::SyncWait, job->committed);
        }
        if (synced != 0) {
            // What the log held may be gone from memory without reaching the disk: nothing
            // that depends on it may be answered, now or later.
            broken_ = true;
            const std::string why =
                std::string("the log could not be put on the disk: ") + std::strerror(errno);
            for (Job* job : batch) job->error = std::make_exception_ptr(StorageError(why));
        } else {
            // The number is published before the callers are woken, so a caller that has its
            // answer finds that group durable in snapshot().
            durableGroup_.store(covered, std::memory_order_release);
        }
        release(batch);
    }
}

void SqliteStorage::runGroup(const std::vector<Job*>& group) {
    // The number goes up even when the group fails, so no two groups share one.
    ++groupNumber_;
    try {
        // Taking the write lock at the start means that waiting for another connection happens
        // here, before any job has run, rather than in the middle of one.
        db_->statement("BEGIN IMMEDIATE").run();
        // Checked inside the transaction: with the write lock held no other connection can change
        // rows between this look and the commit.
        forgetOutsideWrites();
    } catch (...) {
        // No job has run yet, so all of them fail with the same reason.
        for (Job* job : group) job->error = std::current_exception();
        rollBack();  // when the transaction began: the next group begins its own
        return;
    }
    // A failing job undoes only its own savepoint, and the others in the group go on and commit.
    for (Job* job : group) runJob(*job);
    try {
        const auto started = StageTimes::Clock::now();
        db_->statement("COMMIT").run();
        if (times_) times_->addSince(StageTimes::Commit, started);
    } catch (const StorageError&) {
        // The cache already shows the writes of the whole group, and none of them will be stored.
        cache_.clear();
        rollBack();
        // A job that failed by itself keeps its own error, which says more than the failed commit.
        for (Job* job : group)
            if (!job->error)
                job->error =
                    std::make_exception_ptr(StorageError("the commit of a group of commands failed"));
    }
}

void SqliteStorage::runJob(Job& job) {
    try {
        // The savepoint marks where this job's writes begin, so they can be undone without
        // touching the jobs before it.
        db_->statement("SAVEPOINT command").run();
        SqliteTransaction tx(*db_, cache_, groupNumber_, replacedStates_);
        (*job.work)(tx);
        // Releasing only folds the job's writes into the group's transaction; they become
        // permanent with its COMMIT.
        db_->statement("RELEASE command").run();
    } catch (...) {
        job.error = std::current_exception();
        // Entries are not tracked by job, so the whole cache goes. What earlier jobs of this group
        // wrote is read back from the open transaction when needed.
        cache_.clear();  // it may hold what is undone now
        try {
            db_->statement("ROLLBACK TO command").run();
            // ROLLBACK TO undoes the writes but leaves the savepoint open, so it still has to be
            // released before the next job sets its own.
            db_->statement("RELEASE command").run();
        } catch (const StorageError&) {
            // Nothing more to undo; the work's own failure is what its caller hears.
        }
    }
}

void SqliteStorage::rollBack() {
    try {
        // This fails when no transaction is open, for example after a BEGIN that did not succeed,
        // and then there is nothing to undo.
        db_->statement("ROLLBACK").run();
    } catch (const StorageError&) {
        // A failure before this one is what gets reported.
    }
}

// Another connection (an operator's tool) may have changed rows the cache holds.
void SqliteStorage::forgetOutsideWrites() {
    // SQLite changes this number only for commits made by other connections, so the store's own
    // groups leave the cache alone. If the last group saw 5, another 5 keeps the cache and a 6
    // clears it.
    auto& pragma = db_->statement("PRAGMA data_version");
    const std::int64_t version = pragma.step() ? pragma.columnInt64(0) : -1;
    pragma.reset();
    if (version != dataVersion_) cache_.clear();
    dataVersion_ = version;
}

}  // namespace nestora::server
