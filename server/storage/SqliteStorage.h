#pragma once
// The server's store in one SQLite file under the data folder.

#include "server/storage/AnswerBatch.h"
#include "server/storage/PlayerCache.h"
#include "server/storage/SqliteDatabase.h"
#include "server/storage/StageTimes.h"
#include "server/storage/Storage.h"
#include "server/storage/WalCheckpointer.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace nestora::server {

/// Where and how the SQLite store is kept.
struct SqliteStorageOptions {
    std::filesystem::path dataDir;  ///< the folder of "nestora.db"; created when missing
    /// Full by default: a command's reply goes out only after its commit is on the disk, so an
    /// answered command survives a killed server and a power cut alike. The store puts the
    /// log on the disk itself, on a thread of its own, while the writer goes on with the
    /// next group.
    SqliteSync sync = SqliteSync::Full;
    int busyTimeoutMs = 5000;
    /// Records where each transaction's time goes and writes the histograms to stderr when the
    /// store closes (off by default).
    bool stageTimes = false;
    /// Above 0: the writer and the log syncer run at this real-time priority (1 to 99). Each
    /// command passes both, one group at a time; on a machine with more runnable threads than
    /// processors each wake-up otherwise waits milliseconds for a processor. Both threads only
    /// run SQL and wait for the disk, so they leave the processors to the rest. Off by default:
    /// it needs the right to, and it is the operator's choice.
    int realtimePriority = 0;
};

/// `Storage` over SQLite in WAL mode: migrates the schema on open (refusing a database made by
/// a newer program), then runs every transaction on one writer thread and its one connection;
/// callers wait for their turn, and commands that queued up meanwhile share one commit.
/// Player rows and states are kept in memory, written through; a write made by another
/// connection is noticed at the start of the next group of commands. With `SqliteSync::Full`
/// a second thread puts each committed group's log on the disk before its callers return.
class SqliteStorage final : public Storage {
public:
    /// At most this many old records of applied commands go in one `forgetAppliedCommandsBefore`.
    static constexpr int kForgetBatch = 256;

    static constexpr std::string_view kFileName = "nestora.db";

    explicit SqliteStorage(const SqliteStorageOptions& options);
    /// Opens with another list of migration scripts (for checking the migration runner).
    SqliteStorage(const SqliteStorageOptions& options, std::span<const std::string_view> migrations);
    ~SqliteStorage() override;

    void transaction(const std::function<void(StorageTransaction&)>& work) override;
    void queueTransaction(std::function<void(StorageTransaction&)> work, TransactionDone done) override;
    std::optional<StateSnapshot> snapshot(std::string_view network, std::string_view networkUserId) override;
    int schemaVersion() override;
    std::string_view kind() const override { return "sqlite"; }

    /// The database file.
    const std::filesystem::path& file() const { return file_; }
    /// Why the store's threads did not get their real-time priority; empty when they did or
    /// none was asked for.
    const std::string& priorityRefusal() const { return priorityRefusal_; }

private:
    // A transaction waiting for the writer thread: on its caller's stack when the caller waits
    // (`transaction`), else on the heap and owned by the store until its completion has run.
    struct Job {
        const std::function<void(StorageTransaction&)>* work = nullptr;
        std::exception_ptr error;
        /// The waiting callers answered with this one (set when it is queued); none for a job
        /// of `queueTransaction`.
        std::shared_ptr<AnswerBatch> batch;
        std::function<void(StorageTransaction&)> ownedWork;  // a queued job's
        TransactionDone done;                                // a queued job's
        StageTimes::Clock::time_point queued{};              // set only when timing
        StageTimes::Clock::time_point committed{};           // set only when timing
        StageTimes::Clock::time_point released{};            // set only when timing
    };
    static constexpr int kMaxBatch = 256;
    static constexpr std::chrono::milliseconds kCheckpointEvery{100};

    void migrate(std::span<const std::string_view> migrations);
    int readVersion();
    void writerLoop();
    /// Runs a group of jobs in one transaction, each in its own savepoint.
    void runGroup(const std::vector<Job*>& group);
    void runJob(Job& job);
    void rollBack();
    /// Clears the cache when another connection committed since the last group.
    void forgetOutsideWrites();
    /// Hands a committed group on: to the log syncer, or straight back to its callers.
    void finishGroup(std::vector<Job*>& group, std::uint64_t number);
    void syncLoop();
    void release(std::vector<Job*>& group);
    /// Runs the completions of an answered group's queued jobs, on this thread.
    void complete(std::vector<std::unique_ptr<Job>> jobs);
    void replyLoop();

    std::filesystem::path file_;
    std::unique_ptr<StageTimes> times_;   // null unless timing
    std::unique_ptr<SqliteDatabase> db_;  // used by the writer thread only, once it runs
    std::mutex mutex_;
    std::condition_variable queued_;
    std::deque<Job*> queue_;
    /// The batch that callers queuing now join (none until the first after a take).
    std::shared_ptr<AnswerBatch> openBatch_;
    bool stopping_ = false;
    PlayerCache cache_;  // the writer thread's
    // States the running group replaced in the cache, freed once the group is handed on.
    std::vector<std::shared_ptr<const PlayerState>> replacedStates_;
    std::int64_t dataVersion_ = -1;
    std::uint64_t groupNumber_ = 0;  // the writer's: counts the groups it ran
    // The last group whose commit is on the disk (on the operating system's, with Normal):
    // cached replies recorded up to it may be sent again without the writer.
    std::atomic<std::uint64_t> durableGroup_{0};
    std::thread writer_;

    // The log syncer (SqliteSync::Full only): committed groups wait here for their log to
    // reach the disk. A failed sync makes the store refuse all further work.
    int walFd_ = -1;
    std::mutex syncMutex_;
    std::condition_variable syncQueued_;
    std::vector<Job*> unsynced_;
    std::uint64_t lastUnsyncedGroup_ = 0;
    bool syncStopping_ = false;
    std::atomic<bool> broken_{false};
    std::thread syncer_;

    // The replier: runs the completions of answered queued jobs (which write their replies),
    // one wake a group, while the syncer goes on with the next sync.
    std::mutex replyMutex_;
    std::condition_variable replyQueued_;
    std::vector<std::unique_ptr<Job>> unreplied_;
    bool replyStopping_ = false;
    std::thread replier_;

    std::unique_ptr<WalCheckpointer> checkpointer_;  // started once the schema is current
    std::string priorityRefusal_;
};

}  // namespace nestora::server
