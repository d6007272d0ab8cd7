#include "server/storage/SqliteStorage.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdio>
#include <set>
#include <string>

namespace {

using namespace nestora::server;

// The child: applies commands one per transaction and, like a server sending its reply,
// reports each rid only after its commit returned. It never stops on its own.
[[noreturn]] void applyCommandsForever(const SqliteStorageOptions& options, int reportFd) {
    try {
        SqliteStorage storage(options);
        for (std::int64_t rid = 1;; ++rid) {
            storage.transaction([rid](StorageTransaction& tx) {
                const auto player = tx.findOrCreatePlayerByNetwork("vk", "1", rid);
                PlayerState state = tx.loadState(player.id);
                state.user["money"] = rid;
                tx.saveState(player.id, state, rid);
                tx.recordAppliedCommand(player.id, rid, {"end_game", "reply " + std::to_string(rid), rid});
            });
            const std::string line = std::to_string(rid) + "\n";
            if (write(reportFd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) _exit(3);
        }
    } catch (...) {
        _exit(2);
    }
}

// Both settings write the commit into the WAL file before the commit returns, so a killed
// process loses nothing either way; they differ only on a power cut.
class SqliteDurability : public ::testing::TestWithParam<SqliteSync> {};

TEST_P(SqliteDurability, EveryAnsweredCommandSurvivesKill9) {
    nestora::test::TempDir dir;
    const SqliteStorageOptions options{dir.path() / "data", GetParam()};
    { SqliteStorage prepare(options); }  // the schema exists before the child starts

    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        applyCommandsForever(options, fds[1]);
    }
    close(fds[1]);

    // Wait for a few hundred answers, then kill the child wherever it is.
    std::set<std::int64_t> answered;
    FILE* reports = fdopen(fds[0], "r");
    ASSERT_NE(reports, nullptr);
    long long rid = 0;
    while (answered.size() < 300 && std::fscanf(reports, "%lld", &rid) == 1) answered.insert(rid);
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself with status " << status;
    while (std::fscanf(reports, "%lld", &rid) == 1) answered.insert(rid);  // answers still in the pipe
    std::fclose(reports);
    ASSERT_GE(answered.size(), 300u);

    SqliteStorage reopened(options);
    reopened.transaction([&](StorageTransaction& tx) {
        const auto player = tx.findPlayerByNetwork("vk", "1");
        ASSERT_TRUE(player.has_value());
        for (const std::int64_t answeredRid : answered) {
            const auto command = tx.findAppliedCommand(player->id, answeredRid);
            ASSERT_TRUE(command.has_value()) << "answered command " << answeredRid << " was lost";
            EXPECT_EQ(command->reply, "reply " + std::to_string(answeredRid));
        }
        // The state is at least as new as the last answer: commits are never half kept.
        EXPECT_GE(tx.loadState(player->id).user["money"].get<std::int64_t>(), *answered.rbegin());
    });
}

INSTANTIATE_TEST_SUITE_P(SyncSettings, SqliteDurability,
                         ::testing::Values(SqliteSync::Full, SqliteSync::Normal), [](const auto& param) {
                             return param.param == SqliteSync::Full ? "Full" : "Normal";
                         });

}  // namespace
