// The real client with --analytics against the capture endpoint and a local server: the
// start-up's records and funnel, a level's start and win, the key kept out of the log, the
// achievements counters kept across a restart; without the option nothing is sent.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/e2e/LevelFile.h"
#include "tests/e2e/LocalServer.h"
#include "tests/e2e/ProgressRun.h"
#include "tests/support/TempDir.h"
#include "tools/analytics-capture/CaptureEndpoint.h"

namespace {

using nestora::test::LocalServer;
using nestora::test::ProgressRun;
using nestora::test::runScript;
using nestora::test::TempDir;
using nlohmann::json;

// Goes into the settings file, is expected back as "kt_key", and is searched for in the log and
// the output, where it must not appear.
constexpr const char* kKey = "feedfacefeedfacefeedfacefeedface";

// The counters are logged after the level's end and a pause, so that the record can hold the
// finished level.
std::string playAndWin(const std::string& levelFile) {
    return "wait-for \"Preloader remove\" 120000\n"
           "play-level 1 " +
           levelFile +
           "\n"
           "end-level won 9500 3\n"
           "wait-for \"KT:evt\" 20000\n"
           "wait-for \"[addLevel]\" 20000\n"
           "wait 2000\n"
           "log-counters\n"
           "deactivate\n";
}
// The same start-up without a level, for the runs where the counters must not move or nothing may
// be sent.
const char* kStartOnly =
    "wait-for \"Preloader remove\" 120000\n"
    "wait 1000\n"
    "log-counters\n"
    "deactivate\n";

// Gives the last part of a path that ends in "/": in "/abc/evt/" the search starts before the
// closing slash, finds the one at index 4 and returns "evt". A path without the closing slash,
// such as "/track_app_start", comes back whole. The path must not be empty, as its first and last
// characters are read.
std::string pathType(const json& record) {
    const std::string path = record["path"];
    if (path.front() == '/' && path.back() == '/') {
        const auto slash = path.rfind('/', path.size() - 2);
        return path.substr(slash + 1, path.size() - slash - 2);
    }
    return path;
}

/// The "evt" names in arrival order.
std::vector<std::string> eventNames(const std::vector<json>& records) {
    std::vector<std::string> names;
    for (const auto& r : records)
        if (pathType(r) == "evt") names.push_back(r["query"].value("n", ""));
    return names;
}

size_t countType(const std::vector<json>& records, const std::string& type) {
    size_t n = 0;
    for (const auto& r : records) n += pathType(r) == type;
    return n;
}

// Three runs share one server and one endpoint: a start with a won level, a restart on the same
// data folder, and a start on a new folder without the option. Their order matters: the second is
// compared with the first's counters, the third with the number of records so far.
TEST(AnalyticsE2E, AStartAndAWonLevelReachTheCollectorAndTheCountersSurviveARestart) {
    TempDir dir;
    LocalServer server(dir, R"({"min_level_seconds": 0})");
    ASSERT_GT(server.port(), 0) << server.log();
    nestora::tools::CaptureEndpoint endpoint(dir / "capture.jsonl", {});
    // Port 0 lets the system choose a free port, so base() is read for the settings only after
    // this.
    ASSERT_TRUE(endpoint.start(0));
    const auto settings = dir / "analytics.json";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the client opens it.
    std::ofstream(settings) << json{
        {"collector", endpoint.base()},
        {"app_start", endpoint.base()},
        {"statistics", endpoint.base()},
        {"key", kKey}}.dump();
    const std::string levelFile = nestora::test::writeBlueLevel(dir / "level.json");
    const std::string options =
        "--device-id e2e-analytics --epoch 1700000000 --analytics " + settings.string();

    const ProgressRun first = runScript(dir / "data", server, playAndWin(levelFile), options);
    ASSERT_EQ(first.run.status, 0) << first.run.output;
    const auto records = endpoint.records();

    std::vector<json> appStarts;
    for (const auto& r : records)
        if (r["path"] == "/track_app_start") appStarts.push_back(r["query"]);
    // An ASSERT, because the lines below index both records.
    ASSERT_EQ(appStarts.size(), 2u) << first.log;
    EXPECT_EQ(appStarts[0]["user_id"], "") << "the first record goes before the user id is known";
    EXPECT_FALSE(appStarts[0].contains("kt_key"));
    EXPECT_NE(appStarts[1]["user_id"], "");
    EXPECT_EQ(appStarts[1]["kt_key"], kKey);
    EXPECT_EQ(appStarts[1]["install"], "true");
    EXPECT_EQ(countType(records, "apa"), 1u);
    EXPECT_EQ(countType(records, "pgr"), 1u);
    bool sampled = false;
    for (const auto& r : records) {
        if (pathType(r) != "prf") continue;
        const std::string vs = r["query"].value("vs", "");
        sampled = vs.find("fps:") != std::string::npos && vs.find("tm:") != std::string::npos &&
                  vs.find("fm:") != std::string::npos && vs.find("pm:") != std::string::npos;
    }
    EXPECT_TRUE(sampled) << "a prf with its four figures";

    const auto names = eventNames(records);
    const std::vector<std::string> funnel = {"START_INITIALIZE", "GET_FRIENDS_INFO_COMPLETE",
                                             "GET_GAME_FRIENDS_INFO_COMPLETE", "GET_USERS_INFO_COMPLETE",
                                             "INIT_API_COMPLETE"};
    // Requests may arrive in any order: the order sent is the order of the client's lines.
    std::vector<std::string> sent;
    // "KT:evt " is 7 characters long, so the JSON starts at `at` + 7 and runs to the end of the
    // line. A line that does not parse gives an empty name and is left out, as are events outside
    // the funnel; a repeated step would make the lists differ.
    for (size_t at = first.log.find("KT:evt "); at != std::string::npos;
         at = first.log.find("KT:evt ", at + 1)) {
        const auto end = first.log.find('\n', at);
        const json vars = json::parse(first.log.substr(at + 7, end - at - 7), nullptr, false);
        const std::string name = vars.is_object() ? vars.value("n", "") : "";
        if (std::find(funnel.begin(), funnel.end(), name) != funnel.end()) sent.push_back(name);
    }
    EXPECT_EQ(sent, funnel) << "the offline back end sends the four steps in reverse";
    for (const auto& step : funnel)
        EXPECT_NE(std::find(names.begin(), names.end(), step), names.end())
            << step << " reached the endpoint";
    EXPECT_EQ(std::find(names.begin(), names.end(), "Login"), names.end()) << "no Login offline";
    bool started = false, won = false;
    for (const auto& r : records) {
        if (pathType(r) != "evt") continue;
        const auto& q = r["query"];
        // The level number is in "st1" of StartMission but in "st2" of EndMission, whose "st1" is
        // the outcome. The |= keeps a match found in an earlier record.
        started |= q.value("n", "") == "StartMission" && q.value("st1", "") == "1";
        won |= q.value("n", "") == "EndMission" && q.value("st1", "") == "won" && q.value("st2", "") == "1";
    }
    EXPECT_TRUE(started);
    EXPECT_TRUE(won);
    EXPECT_EQ(first.log.find(kKey), std::string::npos) << "the key reaches no log line";
    EXPECT_EQ(first.run.output.find(kKey), std::string::npos);

    const json counters = first.lastRecordAfter("[counters] ");
    ASSERT_TRUE(counters.is_object()) << first.log;
    EXPECT_EQ(counters["map"]["level"]["complete"]["count"], 1);
    const ProgressRun second = runScript(dir / "data", server, kStartOnly, options);
    ASSERT_EQ(second.run.status, 0) << second.run.output;
    // Whole records are compared, so a plain start must leave every logged counter as it was, not
    // only the level's.
    EXPECT_EQ(second.lastRecordAfter("[counters] "), counters) << "the counters survive a restart";

    // Counted after the restart's run. The endpoint keeps listening, so a record arriving from the
    // next run would raise the number.
    const size_t before = endpoint.records().size();
    const ProgressRun without =
        runScript(dir / "plain", server, kStartOnly, "--device-id e2e-analytics-plain --epoch 1700000000");
    ASSERT_EQ(without.run.status, 0) << without.run.output;
    EXPECT_EQ(endpoint.records().size(), before) << "without the option nothing reaches the endpoint";
    EXPECT_EQ(without.log.find("KT:evt"), std::string::npos);
}

}  // namespace
