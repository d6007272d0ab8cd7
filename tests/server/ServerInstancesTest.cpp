// Three real nestora-server programs on one PostgreSQL database under the load tool: players
// spread over them, moved from one to another halfway, an instance killed with SIGKILL and
// started again, and the database restarted under them. The load tool's own accounting must
// find every answered command kept once.
#include "protocol/WireCodec.h"
#include "tests/server/support/ServerProcess.h"
#include "tests/server/support/TestStores.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using nestora::server::test::kLoadTool;
using nestora::server::test::kServer;
using nestora::server::test::ServerProcess;
using nestora::server::test::ThrowawayCluster;
using Clock = std::chrono::steady_clock;

// The load tool's summary line once it ends ("commands_per_s=... lost=... duplicated=...").
struct LoadRun {
    // Opened by the constructor and closed by summary(), which can therefore be called once for a
    // run.
    FILE* pipe = nullptr;
    explicit LoadRun(const std::string& arguments) {
        // popen returns at once, so the load runs beside the test, which can kill servers
        // meanwhile. Error output is merged in, so it appears in the failure text.
        pipe = popen((kLoadTool.string() + " --players 64 " + arguments + " 2>&1").c_str(), "r");
    }
    std::string summary() {
        std::string output;
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
        // The loop above ends when the tool closes its output, and pclose then waits for its exit,
        // so summary() blocks until the load is over.
        pclose(pipe);
        const auto last = output.rfind("commands_per_s=");
        // Without a summary line the whole output is returned; the checks for "lost" and
        // "duplicated" then fail and print it.
        return last == std::string::npos ? output : output.substr(last);
    }
};

void expectEachCommandKeptOnce(const std::string& summary) {
    // The spaces on both sides make the number exact: " lost=10 " does not match.
    EXPECT_NE(summary.find(" lost=0 "), std::string::npos) << summary;
    EXPECT_NE(summary.find(" duplicated=0"), std::string::npos) << summary;
    // A run that got no command answered would also lose and duplicate nothing, so a rate of zero
    // counts as a failure.
    EXPECT_EQ(summary.find("commands_per_s=0 "), std::string::npos) << summary;
}

// Whether the instance answers a login, which needs the database.
bool answersALogin(int port, const std::string& userId) {
    // The login is sealed with the same device key that it carries. Repeated calls for one user
    // send the same rid and fields, so polling repeats one login.
    nlohmann::json fields = {
        {"rid", 1}, {"friends_list", ""}, {"udid", userId}, {"device_key", "key-" + userId}};
    nestora::EnvelopeIdentity identity{std::string("vkm"), userId, 1767225600u};
    const std::string data = nestora::WireCodec::sealCommand("auth", fields, identity, "key-" + userId).data;
    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(5, 0);
    auto res = client.Post("/nestora_mobile/index.php", httplib::Params{{"data", data}});
    if (!res || res->status != 200) return false;
    // With exceptions off, an unreadable reply becomes a discarded value, which is no object, and
    // the answer is false.
    const auto reply = nlohmann::json::parse(nestora::WireCodec::decodeReply(res->body), nullptr, false);
    return reply.is_object() && reply.contains("auth_key");
}

TEST(ServerInstances, EveryCommandIsKeptOnceAcrossInstancesMovesAKillAndADatabaseRestart) {
    ASSERT_TRUE(std::filesystem::exists(kServer) && std::filesystem::exists(kLoadTool))
        << "build nestora-server and nestora-loadtest first";
    nestora::test::TempDir dir;
    // A cluster of its own: this test restarts it, which the program's other tests must not see.
    const ThrowawayCluster cluster(dir.path() / "pg");
    if (cluster.url().empty()) GTEST_SKIP() << cluster.whyNot();
    const std::vector<std::string> database = {"--database", cluster.url()};

    // Declared after the cluster and the folder, so these servers are destroyed first, while their
    // database and files still exist.
    std::vector<std::unique_ptr<ServerProcess>> instances;
    std::vector<int> ports;
    std::string servers;
    for (int i = 0; i < 3; ++i) {
        instances.push_back(std::make_unique<ServerProcess>());
        // All three get the same folder and the same database; only the port, chosen by the
        // system, differs.
        instances.back()->start(dir.path() / "shared", 0, database);
        ports.push_back(instances.back()->waitListening());
        ASSERT_GT(ports.back(), 0);
        // Builds a comma-separated list, with the comma put before every address but the first.
        servers += (i ? ",http://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(ports.back());
    }

    {
        SCOPED_TRACE("players spread over the instances");
        LoadRun run("--seconds 5 --servers " + servers);
        expectEachCommandKeptOnce(run.summary());
    }
    {
        SCOPED_TRACE("every player moves to another instance halfway");
        LoadRun run("--seconds 6 --move-halfway --servers " + servers);
        expectEachCommandKeptOnce(run.summary());
    }
    {
        SCOPED_TRACE("an instance killed and started again, then the database restarted");
        LoadRun run("--seconds 9 --servers " + servers);
        // The load lasts 9 s, so a kill after 1.5 s falls in the middle of it.
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        instances[1]->kill9();
        instances[1] = std::make_unique<ServerProcess>();
        // The tool was given its addresses at the start, so the new process must come back on the
        // same port.
        instances[1]->start(dir.path() / "shared", ports[1], database);
        ASSERT_EQ(instances[1]->waitListening(), ports[1]);
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        ASSERT_TRUE(cluster.restart());
        // The 10 s count from here for all instances together, not afresh for each one in the
        // loop.
        const auto restarted = Clock::now();
        for (std::size_t i = 0; i < ports.size(); ++i) {
            SCOPED_TRACE(i);
            while (!answersALogin(ports[i], "after-restart-" + std::to_string(i)) &&
                   Clock::now() - restarted < std::chrono::seconds(10))
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            // Asked once more because the loop ends either on an answered login or on the time
            // limit, and does not tell which.
            EXPECT_TRUE(answersALogin(ports[i], "after-restart-" + std::to_string(i)))
                << "not back within 10 s of the database's restart";
        }
        // Read last, since it waits for the load to end; the kill and the restart have to happen
        // before that.
        expectEachCommandKeptOnce(run.summary());
    }
}

}  // namespace
