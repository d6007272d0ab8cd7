// The capture endpoint's program ends on the stop signals it is documented to end on, also
// after it has served requests.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

namespace nestora::test {
namespace {

// Gives what the file holds at this moment, or an empty string when it cannot be opened yet, so it
// can be polled while the program is still writing.
std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The parameter is the number of the signal to send.
class AnalyticsCaptureProgramTest : public ::testing::TestWithParam<int> {};

TEST_P(AnalyticsCaptureProgramTest, AStopSignalEndsTheProgramAfterItServed) {
    // Declared before the child, so it is destroyed after it: the program is stopped before its
    // folder is removed.
    TempDir dir;
    const auto out = dir / "capture.out";
    // Port 0 lets the system pick a free port. The program's output goes to a file, where the loop
    // below finds the number it picked.
    ChildProcess capture(NESTORA_ANALYTICS_CAPTURE, {"--port", "0", "--log", (dir / "log.jsonl").string()},
                         ChildProcess::Options{{}, out});
    ASSERT_TRUE(capture.running());
    int port = 0;
    // atoi gives 0 for missing or empty text, which means "not yet". 500 rounds of 10 ms allow
    // about 5 seconds for the start.
    for (int i = 0; i < 500 && port == 0; ++i) {
        port = std::atoi(readText(out).c_str());
        if (port == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_GT(port, 0) << readText(out);
    httplib::Client client("127.0.0.1", port);
    auto res = client.Get("/0011/evt/?n=Login&s=1");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);

    kill(capture.pid(), GetParam());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Polls rather than calling wait(), which would block for good if the program ignored the
    // signal.
    while (!capture.hasExited() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(capture.hasExited()) << "still serving 5 s after signal " << GetParam();
    // wait() gives -1 for a program that the signal itself killed, so 0 shows that it handled the
    // signal and ended normally.
    EXPECT_EQ(capture.wait(), 0);
    // The log is read only after the exit, when the program can write nothing more to it.
    EXPECT_NE(readText(dir / "log.jsonl").find("\"path\":\"/0011/evt/\""), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Signals, AnalyticsCaptureProgramTest, ::testing::Values(SIGTERM, SIGINT),
                         [](const auto& row) { return row.param == SIGTERM ? "SIGTERM" : "SIGINT"; });

}  // namespace
}  // namespace nestora::test
