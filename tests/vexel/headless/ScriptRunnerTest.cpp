/*
 * Runs text scripts through ScriptRunner against a fake host and checks the calls made, the result
 * and the exit status. runText parses a script and hands the parse result to the runner, which
 * drives the host command by command. FakeHost writes each action down as a short phrase, and
 * tests prepare its log, visible names and screenshot outcome beforehand. The wait-for tests
 * depend on frames being counted one at a time, since a log line can be set to appear at an exact
 * frame.
 */
#include "vexel/headless/ScriptRunner.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "tests/support/TempDir.h"
#include "vexel/runtime/LogSink.h"

namespace {

// Records every call as a word; log lines can be scheduled to appear after some frames.
class FakeHost : public vexel::ScriptHost {
public:
    std::vector<std::string> calls;
    std::vector<std::string> log;
    std::map<int64_t, std::string> logAtFrame;  // frame number -> line logged when it runs
    // Serves both lookups: a name listed here can be tapped and also counts as visible.
    std::map<std::string, vexel::Point> touchables;
    bool screenshotWorks = true;
    // Counts frames run through advanceFrames only; advanceMs leaves it alone and so never brings
    // out a scheduled line.
    int64_t frame = 0;

    void advanceMs(int64_t ms) override { calls.push_back("ms " + std::to_string(ms)); }
    void advanceFrames(int64_t frames) override {
        calls.push_back("frames " + std::to_string(frames));
        // Steps one frame at a time so that a line due in the middle of a batch is not missed.
        for (int64_t i = 0; i < frames; ++i) {
            ++frame;
            if (auto it = logAtFrame.find(frame); it != logAtFrame.end()) log.push_back(it->second);
        }
    }
    void waitForIo() override { calls.push_back("io"); }
    void pointerDown(vexel::Point p) override { calls.push_back("down " + xy(p)); }
    void pointerMove(vexel::Point p) override { calls.push_back("move " + xy(p)); }
    void pointerUp(vexel::Point p) override { calls.push_back("up " + xy(p)); }
    std::optional<vexel::Point> findTouchable(const std::string& name) override {
        auto it = touchables.find(name);
        if (it == touchables.end()) return std::nullopt;
        return it->second;
    }
    bool isVisible(const std::string& name) override { return touchables.count(name) > 0; }
    void key(const std::string& name) override { calls.push_back("key " + name); }
    void text(const std::string& t) override { calls.push_back("text " + t); }
    void activate() override { calls.push_back("activate"); }
    void deactivate() override { calls.push_back("deactivate"); }
    void resize(int w, int h) override {
        calls.push_back("resize " + std::to_string(w) + "x" + std::to_string(h));
    }
    bool screenshot(const std::string& path, std::string& error) override {
        calls.push_back("shot " + path);
        // The text is set only on failure, and the runner is expected to carry it into its
        // message.
        if (!screenshotWorks) error = "disk full";
        return screenshotWorks;
    }
    const std::vector<std::string>& logLines() const override { return log; }
    void quit() override { calls.push_back("quit"); }
    void closeWindow() override { calls.push_back("close"); }

private:
    // Drops fractions to keep the phrases short, so 40.9 would be written as 40.
    static std::string xy(vexel::Point p) {
        return std::to_string(int(p.x)) + "," + std::to_string(int(p.y));
    }
};

// Does not check the parse result, so a script that fails to parse also comes back as a failed
// ScriptResult. The unknown command case relies on this.
vexel::ScriptResult runText(FakeHost& host, const std::string& text) {
    vexel::ScriptRunner runner(host);
    return runner.run(vexel::parseScript(text));
}

std::string joined(const std::vector<std::string>& v) {
    std::string out;
    for (const auto& s : v) out += (out.empty() ? "" : " | ") + s;
    return out;
}

TEST(ScriptRunner, DrivesTheHostInOrderAndStopsAtQuit) {
    FakeHost host;
    host.touchables["play"] = {40, 50};
    const auto result =
        runText(host,
                "wait 100\nframes 2\ntap 1 2\npress 3 4\nmove 5 6\nrelease 7 8\ntap-name play\n"
                "key Back\ntype hi there\ndeactivate\nactivate\nresize 320 480\nshot a.png\n"
                "expect-name play\nexpect-no-name gone\nquit\nkey Never\n");
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_EQ(result.exitCode(), 0);
    // Both wait and frames let I/O settle first, hence the "io" before each. A tap is a down and
    // an up at one point, and tap-name does the same at the place looked up, 40,50. The expect
    // commands leave no phrase, and nothing follows quit.
    EXPECT_EQ(joined(host.calls),
              "io | ms 100 | io | frames 2 | down 1,2 | up 1,2 | down 3,4 | move 5,6 | up 7,8 | down 40,50 | "
              "up 40,50 | "
              "key Back | text hi there | deactivate | activate | resize 320x480 | shot a.png | quit");
}

TEST(ScriptRunner, ClosingTheWindowEndsTheScriptSuccessfully) {
    FakeHost host;
    const auto result = runText(host, "wait 100\nclose-window\nkey Never\n");
    ASSERT_TRUE(result.ok) << result.message;
    // The list ends with the close call: no quit is sent to the host, and the key command is not
    // reached.
    EXPECT_EQ(joined(host.calls), "io | ms 100 | close");
}

// A script, the line it must fail on, counted from 1, and a piece of text the message must
// contain.
struct Failing {
    const char* script;
    int line;
    const char* says;
};

// GoogleTest finds this by argument lookup and prints the script for a failing case instead of raw
// bytes.
inline void PrintTo(const Failing& c, std::ostream* os) {
    *os << c.script;
}

class FailingStep : public ::testing::TestWithParam<Failing> {};

TEST_P(FailingStep, EndsTheRunNamingLineAndCommand) {
    FakeHost host;
    // This one host suits all cases: "boot done" is logged, "play" is visible and screenshots
    // fail. Steps ahead of the bad one pass, which shows that the reported line is that of the
    // failing step.
    host.log = {"boot done"};
    host.touchables["play"] = {1, 1};
    host.screenshotWorks = false;
    const auto result = runText(host, GetParam().script);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.exitCode(), 1);
    EXPECT_EQ(result.line, GetParam().line);
    EXPECT_NE(result.message.find("line " + std::to_string(GetParam().line) + ": "), std::string::npos)
        << result.message;
    EXPECT_NE(result.message.find(GetParam().says), std::string::npos) << result.message;
}

INSTANTIATE_TEST_SUITE_P(
    Steps, FailingStep,
    ::testing::Values(Failing{"expect-log boot done\nexpect-log ready", 2, "expect-log ready"},
                      Failing{"expect-no-log ready\nexpect-no-log boot", 2, "a log line contains \"boot\""},
                      Failing{"frames 1\n\nexpect-name hud", 3, "expect-name hud"},
                      Failing{"expect-no-name play", 1, "an object named \"play\" is visible"},
                      Failing{"tap-name missing", 1, "tap-name missing"},
                      Failing{"# shots\nshot x.png", 2, "disk full"},
                      Failing{"wait 1\nbogus", 2, "unknown command"}));

TEST(ScriptRunner, WaitForRunsFramesUntilTheLineAppears) {
    FakeHost host;
    host.logAtFrame[5] = "server replied ok";
    const auto result = runText(host, "wait-for replied 1000\nexpect-log server replied");
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_EQ(host.frame, 5);
    // Each frame waits for outstanding I/O first, so replies can land before time runs out.
    EXPECT_EQ(host.calls.front(), "io");
    // Five frames, each recorded as "io" and then "frames 1", make ten calls.
    EXPECT_EQ(host.calls.size(), 10u);
}

TEST(ScriptRunner, WaitForFailsWhenItsVirtualTimeRunsOut) {
    FakeHost host;
    // One frame past the limit, so the wait must give up just before the line would appear.
    host.logAtFrame[31] = "too late";
    const auto result = runText(host, "wait-for too late 1000");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(host.frame, 30) << "1000 ms is 30 frames";
    EXPECT_NE(result.message.find("within 1000 ms"), std::string::npos) << result.message;
}

TEST(ScriptRunner, WaitForConsumesMatchedLines) {
    FakeHost host;
    host.log = {"tick"};
    host.logAtFrame[3] = "tick";
    // The first wait takes the "tick" already in the log. The second may not match it again and
    // runs on to frame 3, within the six frames that 200 ms allow.
    ASSERT_TRUE(runText(host, "wait-for tick 100\nwait-for tick 200").ok);
    EXPECT_EQ(host.frame, 3) << "the second wait needs a second line";

    FakeHost again;
    again.log = {"tick"};
    // Here no second "tick" ever comes, so the same pair fails on its second line.
    const auto result = runText(again, "wait-for tick 100\nwait-for tick 100");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.line, 2);
}

TEST(ScriptRunner, ScriptFileGivesTheExitStatusAndLogsTheOutcome) {
    nestora::test::TempDir dir;
    // The unnamed stream is destroyed at the end of the statement, which writes and closes the
    // file before it is read below.
    std::ofstream(dir / "good.txt") << "frames 1\n";
    std::ofstream(dir / "bad.txt") << "frames 1\nexpect-log never\n";
    std::vector<std::string> logged;
    // The sink is global and captures a local by reference, so it must be taken out before this
    // test returns.
    vexel::setLogSink([&](const std::string& line) { logged.push_back(line); });
    FakeHost host;
    EXPECT_EQ(vexel::runScriptFile((dir / "good.txt").string(), host), 0);
    EXPECT_EQ(vexel::runScriptFile((dir / "bad.txt").string(), host), 1);
    // A file that cannot be read gives the same status as a failed script; only the logged line
    // tells them apart.
    EXPECT_EQ(vexel::runScriptFile((dir / "missing.txt").string(), host), 1);
    vexel::setLogSink(nullptr);
    // One line per run, in the order of the three calls, which the indexes below depend on.
    ASSERT_EQ(logged.size(), 3u);
    EXPECT_NE(logged[0].find("passed"), std::string::npos);
    EXPECT_NE(logged[1].find("line 2: expect-log never"), std::string::npos) << logged[1];
    EXPECT_NE(logged[2].find("cannot read"), std::string::npos) << logged[2];
}

}  // namespace
