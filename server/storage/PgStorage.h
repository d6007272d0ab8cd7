#pragma once
// The server's store in a PostgreSQL database that several server instances share.

#include "server/storage/PgConnection.h"
#include "server/storage/PgPool.h"
#include "server/storage/Storage.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace nestora::server {

/// Where the PostgreSQL store is and how many connections it keeps.
struct PgStorageOptions {
    std::string url;   ///< a libpq address, "postgresql://role@host:port/database?..."
    int poolSize = 8;  ///< connections open at most (2 at least); transactions beyond wait for one
};

/// Player states this instance read or wrote, each with the version the database gave it. A
/// command uses one only after reading, under the player's row lock, that the stored version is
/// still the same; another instance's save raises it, and the state is read again.
class VersionedStates {
public:
    explicit VersionedStates(std::size_t maxPlayers = 10000) : maxPlayers_(maxPlayers) {}
    /// The state of the player at exactly this version, when kept.
    std::shared_ptr<const PlayerState> find(std::int64_t playerId, std::int64_t version) const;
    void put(std::int64_t playerId, std::int64_t version, std::shared_ptr<const PlayerState> state);
    void drop(std::int64_t playerId);

private:
    struct Entry {
        std::int64_t version = 0;
        std::shared_ptr<const PlayerState> state;
    };
    std::size_t maxPlayers_;
    mutable std::mutex mutex_;
    std::unordered_map<std::int64_t, Entry> entries_;
};

/// `Storage` over PostgreSQL: migrates the schema on open (one instance at a time, under an
/// advisory lock; refusing a database made by a newer program), then runs each transaction on
/// a connection of its pool, in parallel with the others. Every transaction that reads or
/// changes a player's state or applied commands first takes that player's row lock, so that
/// instances serving one player at once take turns and each sees the other's work; a lost
/// connection fails its transaction (rolled back by the server) and is opened again by the next.
/// A transaction the database gives up for another's sake (a deadlock) runs once more.
class PgStorage final : public Storage {
public:
    static constexpr int kForgetBatch = 256;

    explicit PgStorage(const PgStorageOptions& options);
    /// Opens with another list of migration scripts (for checking the migration runner).
    PgStorage(const PgStorageOptions& options, std::span<const std::string_view> migrations);
    ~PgStorage() override;

    /// The player's row as stored now, with their state when memory holds the stored version.
    std::optional<StateSnapshot> snapshot(std::string_view network, std::string_view networkUserId) override;
    void transaction(const std::function<void(StorageTransaction&)>& work) override;
    int schemaVersion() override;
    std::string_view kind() const override { return "postgresql"; }
    WindowCounter* sharedWindows() override { return windows_.get(); }

    /// Connections of the request counters (a quarter of the pool, at least one), apart from the
    /// transactions': a command's handler may count inside its transaction, and must not wait
    /// for a connection that only another waiting transaction could give back.
    static int windowConnections(int poolSize) { return poolSize < 8 ? 1 : poolSize / 4; }

private:
    void migrate(PgConnection& connection, std::span<const std::string_view> migrations);
    /// One run of the work in a transaction of its own, committed or rolled back.
    void attempt(const std::function<void(StorageTransaction&)>& work);

    PgPool pool_;
    PgPool windowsPool_;
    VersionedStates states_;
    std::unique_ptr<WindowCounter> windows_;
};

}  // namespace nestora::server
