/*
 * Drives a ServerApp over real HTTP on the loopback address, and in the last test the built
 * program itself. A test takes its options and log writer from the fixture, changes what it needs,
 * calls start(), and only then reads port() to reach the server, because the options ask for port
 * 0. Failures to start are checked through the false result of start() together with the text of
 * error(). Log lines gathered on the way are compared once the server has stopped.
 */
#include "server/app/ServerApp.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>

#include "server/app/ServerVersion.h"
#include "tests/server/support/LogLines.h"
#include "tests/server/support/TestStores.h"
#include "tests/support/TempDir.h"

namespace nestora::server {
namespace {

using namespace std::chrono_literals;

// GoogleTest builds a new fixture for each test, so data folder and log lines are never shared
// between tests. The servers are locals of the test bodies and are destroyed before these members,
// so the log writer they hold stays usable until their end.
class ServerAppTest : public ::testing::Test {
protected:
    ServerOptions options() {
        ServerOptions o;
        // Port 0 makes the system choose a free port, so tests running side by side do not
        // collide.
        o.port = 0;
        // Nothing here creates this nested folder: the first test expects it to exist once start()
        // has returned.
        o.dataDir = tmp / "data" / "server";
        return o;
    }
    LogFn collect() { return log.writer(); }
    nestora::test::TempDir tmp;
    test::LogLines log;
};

TEST_F(ServerAppTest, HealthAnswersWithVersionAndUnknownPathIs404) {
    ServerApp app(options(), collect());
    ASSERT_TRUE(app.start()) << app.error();
    EXPECT_TRUE(std::filesystem::is_directory(tmp / "data" / "server"));
    ASSERT_GT(app.port(), 0);

    httplib::Client client("127.0.0.1", app.port());
    auto health = client.Get("/health");
    // The client's result is false when no HTTP answer arrived at all, so it is asserted before
    // the status or body is read through it.
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
    auto body = nlohmann::json::parse(health->body);
    EXPECT_EQ(body["status"], "ok");
    EXPECT_EQ(body["version"], versionLine());
    EXPECT_EQ(health->get_header_value("Content-Type"), "application/json");

    auto missing = client.Get("/nestora_mobile/nothing-here");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);
    app.stop();

    // The address must be the first line logged, and port() must still give the bound port after
    // stop().
    EXPECT_EQ(log.all().front(), "listening on 127.0.0.1:" + std::to_string(app.port()));
    EXPECT_TRUE(log.contains("GET /health 200"));
    EXPECT_TRUE(log.contains("GET /nestora_mobile/nothing-here 404"));
}

// The operator sees in "/health" which store an instance keeps its data in.
class ServerAppOnEachStore : public ServerAppTest, public ::testing::WithParamInterface<test::StoreKind> {};

TEST_P(ServerAppOnEachStore, HealthNamesTheStoreInUse) {
    // The store under test lies in the same folder that options() names as the data folder. It is
    // declared before the app, so it outlives it.
    test::TestStore store(GetParam(), tmp / "data" / "server");
    if (!store.available()) GTEST_SKIP() << store.whyNot();
    ServerOptions o = options();
    o.database = store.url();
    ServerApp app(o, collect());
    ASSERT_TRUE(app.start()) << app.error();
    auto health = httplib::Client("127.0.0.1", app.port()).Get("/health");
    ASSERT_TRUE(health);
    EXPECT_EQ(nlohmann::json::parse(health->body)["store"],
              GetParam() == test::StoreKind::Sqlite ? "sqlite" : "postgresql");
    app.stop();
}

INSTANTIATE_TEST_SUITE_P(Stores, ServerAppOnEachStore, test::eachStore(), test::storeName);

TEST_F(ServerAppTest, StopReturnsWhileAClientKeepsItsConnectionOpen) {
    ServerApp app(options(), collect());
    ASSERT_TRUE(app.start()) << app.error();
    httplib::Client client("127.0.0.1", app.port());
    client.set_keep_alive(true);
    // The client connects only when it sends its first request; without this one no connection
    // would be open when stop() is called.
    ASSERT_TRUE(client.Get("/health"));
    auto started = std::chrono::steady_clock::now();
    app.stop();
    // The kept-alive connection would hold a careless stop for the whole keep-alive time (5 s).
    EXPECT_LT(std::chrono::steady_clock::now() - started, 3s);
    EXPECT_FALSE(app.front().running());
    // A new client has to connect afresh, so this shows that the port no longer answers, whatever
    // became of the kept connection.
    EXPECT_FALSE(httplib::Client("127.0.0.1", app.port()).Get("/health"));
}

TEST_F(ServerAppTest, OversizedBodyIsRefused) {
    ServerApp app(options(), collect());
    // The route is added before start(). It answers with the number of bytes received, so "1000"
    // shows that the small body arrived whole.
    app.front().post("/echo", [](const HttpRequest& req, HttpResponse& res) {
        res.setContent(std::to_string(req.body.size()), "text/plain");
    });
    ASSERT_TRUE(app.start()) << app.error();
    httplib::Client client("127.0.0.1", app.port());
    auto small = client.Post("/echo", std::string(1000, 'a'), "text/plain");
    ASSERT_TRUE(small);
    EXPECT_EQ(small->body, "1000");
    // One byte over the limit is the smallest body that must be refused.
    auto huge = client.Post("/echo", std::string(HttpFront::kMaxBodyBytes + 1, 'a'), "text/plain");
    ASSERT_TRUE(huge);
    EXPECT_EQ(huge->status, 413);
}

TEST_F(ServerAppTest, BusyPortIsReported) {
    ServerApp first(options(), collect());
    ASSERT_TRUE(first.start());
    ServerOptions same = options();
    // The first server is still running and holds this port, so the second cannot bind it.
    same.port = first.port();
    ServerApp second(same, collect());
    EXPECT_FALSE(second.start());
    EXPECT_NE(second.error().find("cannot listen"), std::string::npos);
}

TEST_F(ServerAppTest, UnusableDataFolderIsReported) {
    std::FILE* f = std::fopen((tmp / "file").c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    ServerOptions o = options();
    // The parent of this folder is a regular file, so no directory can be made there.
    o.dataDir = tmp / "file" / "sub";
    ServerApp app(o, collect());
    EXPECT_FALSE(app.start());
    EXPECT_NE(app.error().find("data folder"), std::string::npos);
}

/// Runs the real program with --port 0 and stops it with SIGTERM.
TEST_F(ServerAppTest, ProgramPrintsItsAddressAndStopsOnSigterm) {
    std::string program = std::string(NESTORA_BINARY_DIR) + "/server/nestora-server";
    // Checked before the fork, so a program that was not built is reported by its path and not as
    // a missing line of output.
    ASSERT_EQ(access(program.c_str(), X_OK), 0) << program;
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The child's standard output becomes the pipe; both original descriptors are then closed,
        // as the copy is enough.
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        std::string dataDir = (tmp / "prog").string();
        execl(program.c_str(), program.c_str(), "--port", "0", "--data-dir", dataDir.c_str(), nullptr);
        // Reached only when execl fails. _exit ends the child without running the exit handlers or
        // flushing the stdio buffers it copied from the test process.
        _exit(127);
    }
    // While the parent held this end too, fgets below would wait for ever on a child that died
    // without printing; now it sees the end of the stream.
    close(out[1]);
    std::FILE* stream = fdopen(out[0], "r");
    char buffer[256] = {};
    ASSERT_NE(std::fgets(buffer, sizeof buffer, stream), nullptr);
    std::string line(buffer);
    const std::string prefix = "listening on 127.0.0.1:";
    // Searching backwards from position 0 can match only at the very start of the line. The port
    // is what follows, and stoi stops at the newline.
    ASSERT_EQ(line.rfind(prefix, 0), 0u) << line;
    int port = std::stoi(line.substr(prefix.size()));
    auto health = httplib::Client("127.0.0.1", port).Get("/health");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);

    kill(pid, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // Closed only after the program has ended, so a late line of output cannot hit a pipe without
    // a reader and kill it with SIGPIPE.
    std::fclose(stream);
    ASSERT_TRUE(WIFEXITED(status)) << "killed by a signal instead of stopping";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace nestora::server
