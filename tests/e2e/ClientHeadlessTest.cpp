// The real client program played by headless scripts: screenshots, failing expectations,
// frame reports.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "tests/e2e/ClientRun.h"
#include "tests/support/TempDir.h"
#include "vexel/textures/ImageDecoder.h"

namespace {

using nestora::test::TempDir;

using nestora::test::ClientRun;
using nestora::test::runClient;

// The file name is fixed, so a second call with the same folder replaces the first script. The
// stream closes at the end of its statement, before the client can read the file.
std::string writeScript(const TempDir& dir, const std::string& text) {
    const auto path = dir / "script.txt";
    std::ofstream(path) << text;
    return path.string();
}

// Builds the arguments for `runClient` and writes the script on the way. The client's data goes
// into the test's own folder, which is where the failure test looks for the log; `more` is put at
// the end.
std::string headlessDemo(const TempDir& dir, const std::string& script, const std::string& more = "") {
    return "--headless --demo --data-dir " + (dir / "data").string() + " --script " +
           writeScript(dir, script) + (more.empty() ? "" : " " + more);
}

// A developer's run of the sanitised client has no suppression file: what the window leaves
// at exit must not turn a good run into a failure with a leak report.
TEST(ClientHeadless, ARunEndsCleanWithoutTheLeakSuppressions) {
    TempDir dir;
    const char* kept = std::getenv("LSAN_OPTIONS");
    // Copied at once, because the pointer from getenv may no longer hold the old value after
    // setenv.
    const std::string before = kept ? kept : "";
    setenv("LSAN_OPTIONS", "", 1);
    const ClientRun run =
        runClient(headlessDemo(dir, "frames 30\nshot " + (dir / "demo.png").string() + "\n"));
    // The variable belongs to the whole test process, so it is put back for the tests that follow.
    // One that was not set before is removed rather than left set but empty.
    if (kept) {
        setenv("LSAN_OPTIONS", before.c_str(), 1);
    } else {
        unsetenv("LSAN_OPTIONS");
    }
    EXPECT_EQ(run.status, 0) << run.output;
    // The output is searched as well as the status, so a report that did not change the exit code
    // would still fail the test.
    EXPECT_EQ(run.output.find("LeakSanitizer"), std::string::npos) << run.output;
}

TEST(ClientHeadless, ShotWritesThePictureOfTheDemo) {
    TempDir dir;
    const auto shot = (dir / "demo.png").string();
    const ClientRun run = runClient(headlessDemo(dir, "frames 30\nshot " + shot + "\n"));
    ASSERT_EQ(run.status, 0) << run.output;
    auto pixels = vexel::ImageDecoder::decodeFile(shot);
    // Fatal, because the picture is read through this result below.
    ASSERT_TRUE(pixels) << run.output;
    // 768x1024 is the window's size when the command line gives no `--size`.
    EXPECT_EQ(pixels->width, 768);
    EXPECT_EQ(pixels->height, 1024);
    std::set<uint32_t> colours;
    // Every seventh pixel each way is enough to count colours: 147 rows of 110 points, 16170
    // samples instead of 786432.
    for (int y = 0; y < pixels->height; y += 7)
        for (int x = 0; x < pixels->width; x += 7) {
            const uint8_t* c = pixels->at(x, y);
            // Packs red, green and blue into one number, 0xRRGGBB, so that the set counts whole
            // colours and not channels.
            colours.insert(uint32_t(c[0]) << 16 | uint32_t(c[1]) << 8 | c[2]);
        }
    EXPECT_GT(colours.size(), 20u) << "the picture is nearly one colour";
    // The background and the orange panel of the demo.
    const uint8_t* back = pixels->at(5, 1000);
    // Compared without tolerance: red 0x1F, green 0x3A, blue 0x5F. Moving or recolouring the
    // demo's background or panel means changing these points too.
    EXPECT_EQ((uint32_t(back[0]) << 16 | uint32_t(back[1]) << 8 | back[2]), 0x1F3A5Fu);
    const uint8_t* panel = pixels->at(550, 760);
    EXPECT_EQ((uint32_t(panel[0]) << 16 | uint32_t(panel[1]) << 8 | panel[2]), 0xEF6C00u);
}

TEST(ClientHeadless, ShotHasTheWindowSizeOfTheCommandLine) {
    TempDir dir;
    const auto shot = (dir / "small.png").string();
    // The shot is the first command, with no frames asked for before it, so the size must hold
    // from the start.
    const ClientRun run = runClient(headlessDemo(dir, "shot " + shot + "\n", "--size 300x500"));
    ASSERT_EQ(run.status, 0) << run.output;
    auto pixels = vexel::ImageDecoder::decodeFile(shot);
    ASSERT_TRUE(pixels);
    EXPECT_EQ(pixels->width, 300);
    EXPECT_EQ(pixels->height, 500);
}

TEST(ClientHeadless, TapsAndExpectationsThatHoldPass) {
    TempDir dir;
    // In `wait-for` the last number is the time limit and the words before it are the text
    // awaited. `quit` must end the script at once: the line after it names a node that does not
    // exist and would make the status 1 if it ran. The taps by coordinates depend on the demo's
    // layout, the last one on the new size as well.
    const ClientRun run = runClient(headlessDemo(dir,
                                                 "# a comment\n"
                                                 "wait-for scene ready 1000\n"
                                                 "tap-name demoPanel\n"
                                                 "expect-log demo: tapped demoPanel\n"
                                                 "expect-name demoClip\n"
                                                 "tap 130 990\n"  // the native button
                                                 "expect-log demo: native button clicked\n"
                                                 "key Escape\n"
                                                 "deactivate\nframes 3\nactivate\n"
                                                 "resize 600 800\n"
                                                 "tap 360 570\n"
                                                 "quit\n"
                                                 "expect-name nothing-after-quit\n"));
    EXPECT_EQ(run.status, 0) << run.output;
}

// A script that must fail and the line of the command that fails, counted from 1 with blank lines
// included.
struct FailingCase {
    const char* script;
    int line;
};

// gtest finds this by the argument's type, so it must stay in the same namespace as FailingCase;
// without it a failed case is printed as raw bytes.
void PrintTo(const FailingCase& c, std::ostream* os) {
    *os << "failing at line " << c.line;
}

class ClientHeadlessFailure : public ::testing::TestWithParam<FailingCase> {};

TEST_P(ClientHeadlessFailure, ExitsWithOneNamingTheLine) {
    TempDir dir;
    const ClientRun run = runClient(headlessDemo(dir, GetParam().script));
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("line " + std::to_string(GetParam().line) + ":"), std::string::npos)
        << run.output;
    // The run's log is on disk although the run never deactivated, the verdict included.
    std::ifstream in(dir / "data" / "documents" / "HeadlessLog.txt");
    std::stringstream log;
    log << in.rdbuf();
    EXPECT_NE(log.str().find("failed: line " + std::to_string(GetParam().line) + ":"), std::string::npos)
        << log.str();
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, ClientHeadlessFailure,
    ::testing::Values(FailingCase{"frames 2\nexpect-name demoClip\nexpect-name noSuchNode\n", 3},
                      FailingCase{"expect-log this line was never written\n", 1},
                      FailingCase{"frames 1\n\ntap-name noSuchNode\nframes 1\n", 3},
                      // Before any tap the panel has logged nothing.
                      FailingCase{"frames 1\nwait-for demo: tapped 500\n", 2},
                      FailingCase{"frames 1\nbogus command\n", 2}),
    [](const ::testing::TestParamInfo<FailingCase>& param) {
        return "line" + std::to_string(param.param.line) + "_" + std::to_string(param.index);
    });

TEST(ClientHeadless, FrameReportHasOneLinePerFrame) {
    TempDir dir;
    const auto report = (dir / "frames.txt").string();
    const ClientRun run = runClient(headlessDemo(dir, "frames 12\n", "--frame-report " + report));
    ASSERT_EQ(run.status, 0) << run.output;
    std::ifstream in(report);
    std::string line;
    int frames = 0;
    while (std::getline(in, line)) {
        // Blank lines and those that start with # are no frames and must not be counted.
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        long long frame = 0;
        double update = -1, render = -1;
        // A frame's line starts with its number, its update time and its render time; a line
        // without three numbers ends the test.
        ASSERT_TRUE(fields >> frame >> update >> render) << line;
        // `frames` is the count of lines read so far, so the numbers must run 1, 2, 3 with no gap
        // or repeat.
        EXPECT_EQ(frame, frames + 1);
        EXPECT_GE(update, 0);
        EXPECT_GT(render, 0) << "every reported frame is drawn";
        ++frames;
    }
    // Twelve frames asked for give exactly twelve lines; a frame drawn before or after the
    // script's own would show here.
    EXPECT_EQ(frames, 12);
}

}  // namespace
