#include "server/storage/SchemaSteps.h"

#include <array>

namespace nestora::server {

namespace {
// Version 1: players, their state by group, the applied-command log, mob-server progress, push
// tokens and the bug-report index. Player state is kept as one JSON document per group for
// now; the economy issue moves boosters and amulets into rows of their own, and mail between
// friends becomes a table when the mail commands need to query it.
constexpr std::string_view kSqlite1 = R"sql(
CREATE TABLE players (
    id              INTEGER PRIMARY KEY,
    network         TEXT,                -- network code without the mobile letter; NULL for a device player
    network_user_id TEXT,
    device_id       TEXT,
    achievements_id TEXT,
    created         INTEGER NOT NULL,    -- seconds since 1970
    CHECK ((network IS NULL) = (network_user_id IS NULL))
);
CREATE UNIQUE INDEX players_by_network ON players (network, network_user_id) WHERE network IS NOT NULL;
CREATE UNIQUE INDEX players_by_device ON players (device_id) WHERE network IS NULL;
CREATE INDEX players_by_achievements ON players (achievements_id) WHERE achievements_id IS NOT NULL;

CREATE TABLE player_state (
    player_id INTEGER PRIMARY KEY REFERENCES players (id) ON DELETE CASCADE,
    user      TEXT NOT NULL DEFAULT '{}',   -- the user record: coins, lives, position on the map
    levels    TEXT NOT NULL DEFAULT '{}',   -- won levels with score and stars
    boosters  TEXT NOT NULL DEFAULT '{}',   -- booster counts
    amulets   TEXT NOT NULL DEFAULT '{}',   -- owned amulets
    pet       TEXT NOT NULL DEFAULT '{}',   -- the pet and its items
    social    TEXT NOT NULL DEFAULT '{}',   -- mail in and out, friend locks, thanks
    extra     TEXT NOT NULL DEFAULT '{}',   -- daily bonus, wheel, bonus tasks and the rest
    updated   INTEGER NOT NULL
);

CREATE TABLE applied_commands (
    player_id INTEGER NOT NULL REFERENCES players (id) ON DELETE CASCADE,
    rid       INTEGER NOT NULL,
    act       TEXT NOT NULL,
    reply     TEXT NOT NULL,
    applied   INTEGER NOT NULL,
    PRIMARY KEY (player_id, rid)
) WITHOUT ROWID;

CREATE TABLE mob_progress (
    device_id       TEXT PRIMARY KEY,
    achievements_id TEXT,
    progress        TEXT NOT NULL,       -- the local-progress record as the device sent it
    migrated        INTEGER NOT NULL DEFAULT 0,
    updated         INTEGER NOT NULL
);
CREATE INDEX mob_progress_by_achievements ON mob_progress (achievements_id, updated)
    WHERE achievements_id IS NOT NULL;

CREATE TABLE push_tokens (
    token           TEXT PRIMARY KEY,
    network         TEXT NOT NULL,
    network_user_id TEXT NOT NULL,
    platform        TEXT NOT NULL,
    time_zone       TEXT NOT NULL,
    name            TEXT NOT NULL,
    sex             TEXT NOT NULL,
    birth_date      TEXT NOT NULL,
    language        TEXT NOT NULL,
    updated         INTEGER NOT NULL
);
CREATE INDEX push_tokens_by_user ON push_tokens (network, network_user_id);

CREATE TABLE bug_reports (
    name     TEXT PRIMARY KEY,           -- path under the logs folder, as the client named it
    size     INTEGER NOT NULL,
    uploaded INTEGER NOT NULL
);
)sql";

// Version 2: the signature of an applied command, so that a request id counted again by a new
// install is told apart from a resend.
constexpr std::string_view kSqlite2 = R"sql(
ALTER TABLE applied_commands ADD COLUMN sig TEXT NOT NULL DEFAULT '';
)sql";

// Version 3: applied commands in a table with row ids. Without row ids the replies (tens of KB
// after many won levels) sat inside the key's b-tree, and every look-up of a request id copied
// whole replies out of their overflow pages just to compare keys; now the key's index holds
// only (player_id, rid) and a reply is read when its row is the one asked for.
constexpr std::string_view kSqlite3 = R"sql(
CREATE TABLE applied_commands_by_row (
    player_id INTEGER NOT NULL REFERENCES players (id) ON DELETE CASCADE,
    rid       INTEGER NOT NULL,
    act       TEXT NOT NULL,
    reply     TEXT NOT NULL,
    applied   INTEGER NOT NULL,
    sig       TEXT NOT NULL DEFAULT '',
    UNIQUE (player_id, rid)
);
INSERT INTO applied_commands_by_row (player_id, rid, act, reply, applied, sig)
    SELECT player_id, rid, act, reply, applied, sig FROM applied_commands;
DROP TABLE applied_commands;
ALTER TABLE applied_commands_by_row RENAME TO applied_commands;
)sql";

// Version 4: the won levels one row each, and replies kept packed. As one JSON column the
// levels (about 17 KB after 195 won levels) were written again by every save of the state,
// since a row is rewritten whole; now a level end writes one row of a hundred bytes. A packed
// reply (`packed_reply`, with `reply` left empty) is about a tenth of the text.
constexpr std::string_view kSqlite4 = R"sql(
CREATE TABLE player_levels (
    player_id INTEGER NOT NULL REFERENCES players (id) ON DELETE CASCADE,
    level_key TEXT NOT NULL,             -- the key of the level in the levels group, "loc-level"
    record    TEXT NOT NULL,             -- the won level as JSON: score, stars, boosters used
    PRIMARY KEY (player_id, level_key)
) WITHOUT ROWID;
INSERT INTO player_levels (player_id, level_key, record)
    SELECT player_state.player_id, won.key,
           CASE WHEN won.type IN ('object', 'array') THEN won.value ELSE json_quote(won.value) END
    FROM player_state, json_each(player_state.levels) AS won;
ALTER TABLE player_state DROP COLUMN levels;
ALTER TABLE applied_commands ADD COLUMN packed_reply BLOB;
)sql";

// Version 5: the login proof. Each player id gets the signing key issued at its first login
// (`login_secret`, the server needs the key itself to check signatures) and the device keys
// that logged in as it (hashed: a device sends its key only when it asks for the secret
// again); a mob-server record gets the hash of the device key its requests are signed with.
constexpr std::string_view kSqlite5 = R"sql(
ALTER TABLE players ADD COLUMN login_secret TEXT;
CREATE TABLE player_device_keys (
    player_id INTEGER NOT NULL REFERENCES players (id) ON DELETE CASCADE,
    key_hash  TEXT NOT NULL,             -- SHA-256 of the device key, hexadecimal
    bound     INTEGER NOT NULL,
    PRIMARY KEY (player_id, key_hash)
) WITHOUT ROWID;
ALTER TABLE mob_progress ADD COLUMN device_key_hash TEXT;
)sql";

// Version 6: applied commands keyed by the device too. A request id is a counter of one
// install; keyed by player and id alone, another device's command with the same id replaced the
// record, and a resend of the first was then applied again. Records from before have the empty
// device, as do commands of clients that name none.
constexpr std::string_view kSqlite6 = R"sql(
CREATE TABLE applied_commands_by_device (
    player_id    INTEGER NOT NULL REFERENCES players (id) ON DELETE CASCADE,
    rid          INTEGER NOT NULL,
    act          TEXT NOT NULL,
    reply        TEXT NOT NULL,
    applied      INTEGER NOT NULL,
    sig          TEXT NOT NULL DEFAULT '',
    packed_reply BLOB,
    device       TEXT NOT NULL DEFAULT '',
    UNIQUE (player_id, rid, device)
);
INSERT INTO applied_commands_by_device (player_id, rid, act, reply, applied, sig, packed_reply)
    SELECT player_id, rid, act, reply, applied, sig, packed_reply FROM applied_commands ORDER BY rowid;
DROP TABLE applied_commands;
ALTER TABLE applied_commands_by_device RENAME TO applied_commands;
)sql";

// Version 7: whether a device key came with the network's proof of the id. A proved login
// unbinds the keys that did not (a first login that took an id nobody had proved) and issues
// a new player key. Keys bound before carry no proof.
constexpr std::string_view kSqlite7 = R"sql(
ALTER TABLE player_device_keys ADD COLUMN proved INTEGER NOT NULL DEFAULT 0;
)sql";

// The same steps for PostgreSQL, one for one: a database is at the same version in either
// store, and `--migrate-to` copies between equal schemas. Identity columns stand for SQLite's
// row ids wherever an order of insertion is read.
constexpr std::string_view kPostgresql1 = R"sql(
CREATE TABLE players (
    id              BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
    network         TEXT,
    network_user_id TEXT,
    device_id       TEXT,
    achievements_id TEXT,
    created         BIGINT NOT NULL,
    CHECK ((network IS NULL) = (network_user_id IS NULL))
);
CREATE UNIQUE INDEX players_by_network ON players (network, network_user_id) WHERE network IS NOT NULL;
CREATE UNIQUE INDEX players_by_device ON players (device_id) WHERE network IS NULL;
CREATE INDEX players_by_achievements ON players (achievements_id) WHERE achievements_id IS NOT NULL;

CREATE TABLE player_state (
    player_id BIGINT PRIMARY KEY REFERENCES players (id) ON DELETE CASCADE,
    "user"    TEXT NOT NULL DEFAULT '{}',
    levels    TEXT NOT NULL DEFAULT '{}',
    boosters  TEXT NOT NULL DEFAULT '{}',
    amulets   TEXT NOT NULL DEFAULT '{}',
    pet       TEXT NOT NULL DEFAULT '{}',
    social    TEXT NOT NULL DEFAULT '{}',
    extra     TEXT NOT NULL DEFAULT '{}',
    updated   BIGINT NOT NULL
);

CREATE TABLE applied_commands (
    id        BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
    player_id BIGINT NOT NULL REFERENCES players (id) ON DELETE CASCADE,
    rid       BIGINT NOT NULL,
    act       TEXT NOT NULL,
    reply     TEXT NOT NULL,
    applied   BIGINT NOT NULL,
    CONSTRAINT applied_commands_key UNIQUE (player_id, rid)
);

CREATE TABLE mob_progress (
    device_id       TEXT PRIMARY KEY,
    achievements_id TEXT,
    progress        TEXT NOT NULL,
    migrated        INTEGER NOT NULL DEFAULT 0,
    updated         BIGINT NOT NULL
);
CREATE INDEX mob_progress_by_achievements ON mob_progress (achievements_id, updated)
    WHERE achievements_id IS NOT NULL;

CREATE TABLE push_tokens (
    token           TEXT PRIMARY KEY,
    network         TEXT NOT NULL,
    network_user_id TEXT NOT NULL,
    platform        TEXT NOT NULL,
    time_zone       TEXT NOT NULL,
    name            TEXT NOT NULL,
    sex             TEXT NOT NULL,
    birth_date      TEXT NOT NULL,
    language        TEXT NOT NULL,
    updated         BIGINT NOT NULL
);
CREATE INDEX push_tokens_by_user ON push_tokens (network, network_user_id);

CREATE TABLE bug_reports (
    id       BIGINT GENERATED BY DEFAULT AS IDENTITY UNIQUE,
    name     TEXT PRIMARY KEY,
    size     BIGINT NOT NULL,
    uploaded BIGINT NOT NULL
);
)sql";

constexpr std::string_view kPostgresql2 = R"sql(
ALTER TABLE applied_commands ADD COLUMN sig TEXT NOT NULL DEFAULT '';
)sql";

// A PostgreSQL table keeps its rows apart from its indexes already: nothing to rebuild.
constexpr std::string_view kPostgresql3 = "";

constexpr std::string_view kPostgresql4 = R"sql(
CREATE TABLE player_levels (
    player_id BIGINT NOT NULL REFERENCES players (id) ON DELETE CASCADE,
    level_key TEXT NOT NULL,
    record    TEXT NOT NULL,
    PRIMARY KEY (player_id, level_key)
);
INSERT INTO player_levels (player_id, level_key, record)
    SELECT player_state.player_id, won.key, won.value::text
    FROM player_state, jsonb_each(player_state.levels::jsonb) AS won;
ALTER TABLE player_state DROP COLUMN levels;
ALTER TABLE applied_commands ADD COLUMN packed_reply BYTEA;
)sql";

constexpr std::string_view kPostgresql5 = R"sql(
ALTER TABLE players ADD COLUMN login_secret TEXT;
CREATE TABLE player_device_keys (
    player_id BIGINT NOT NULL REFERENCES players (id) ON DELETE CASCADE,
    key_hash  TEXT NOT NULL,
    bound     BIGINT NOT NULL,
    PRIMARY KEY (player_id, key_hash)
);
ALTER TABLE mob_progress ADD COLUMN device_key_hash TEXT;
)sql";

constexpr std::string_view kPostgresql6 = R"sql(
ALTER TABLE applied_commands ADD COLUMN device TEXT NOT NULL DEFAULT '';
ALTER TABLE applied_commands DROP CONSTRAINT applied_commands_key;
ALTER TABLE applied_commands ADD CONSTRAINT applied_commands_key UNIQUE (player_id, rid, device);
)sql";

constexpr std::string_view kPostgresql7 = R"sql(
ALTER TABLE player_device_keys ADD COLUMN proved INTEGER NOT NULL DEFAULT 0;
)sql";

// Version 8: what several instances on one database share. Each player's state gets a version
// that every save raises, so that an instance uses its memory of a state only while the stored
// one is still that; the request limits are counted in the database. One SQLite process keeps
// both in its own memory: nothing to add there.
constexpr std::string_view kSqlite8 = "";
constexpr std::string_view kPostgresql8 = R"sql(
ALTER TABLE player_state ADD COLUMN version BIGINT NOT NULL DEFAULT 1;
CREATE TABLE request_windows (
    key          TEXT PRIMARY KEY,       -- the limit and whom it counts, "player vk:5"
    window_start BIGINT NOT NULL,        -- seconds since 1970
    count        BIGINT NOT NULL
);
)sql";

struct SchemaStep {
    std::string_view sqlite;
    std::string_view postgresql;
};

constexpr std::array<SchemaStep, 8> kSteps = {{{kSqlite1, kPostgresql1},
                                               {kSqlite2, kPostgresql2},
                                               {kSqlite3, kPostgresql3},
                                               {kSqlite4, kPostgresql4},
                                               {kSqlite5, kPostgresql5},
                                               {kSqlite6, kPostgresql6},
                                               {kSqlite7, kPostgresql7},
                                               {kSqlite8, kPostgresql8}}};

template <std::string_view SchemaStep::*dialect>
constexpr std::array<std::string_view, kSteps.size()> scriptsOf() {
    std::array<std::string_view, kSteps.size()> scripts{};
    for (std::size_t i = 0; i < kSteps.size(); ++i) scripts[i] = kSteps[i].*dialect;
    return scripts;
}

constexpr auto kSqliteScripts = scriptsOf<&SchemaStep::sqlite>();
constexpr auto kPostgresqlScripts = scriptsOf<&SchemaStep::postgresql>();
}  // namespace

std::span<const std::string_view> sqliteMigrations() {
    return kSqliteScripts;
}

std::span<const std::string_view> postgresqlMigrations() {
    return kPostgresqlScripts;
}

}  // namespace nestora::server
