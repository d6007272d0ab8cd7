/*
 * Tests the check that fails a test for leaving display objects or listeners alive. A failing test
 * cannot be part of a passing run, so the leaky ones are disabled and run in a child process of
 * this same program, whose status and output are examined here. They leave their objects in static
 * holders, some without a reset and one with a registered reset.
 */
#include "tests/support/CleanState.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "vexel/display/DisplayGroup.h"
#include "vexel/events/EventDispatcher.h"
#include "vexel/runtime/TestReset.h"

namespace nestora::test {
namespace {

// State no reset knows of: what a test puts here outlives it.
std::shared_ptr<vexel::DisplayNode>& unresetNode() {
    static std::shared_ptr<vexel::DisplayNode> node;
    return node;
}
vexel::EventDispatcher& unresetBus() {
    static vexel::EventDispatcher bus;
    return bus;
}

// State with a registered reset: what a test leaves here is cleared, never reported.
std::shared_ptr<vexel::DisplayNode>& resetNode() {
    static std::shared_ptr<vexel::DisplayNode> node;
    return node;
}
// Dropping the pointer here ends the group, as the holder is its only owner. The holder is a
// static inside a function, so it exists whenever the reset first asks for it.
const vexel::TestReset resetsResetNode{vexel::ResetStage::Services, [] { resetNode().reset(); }};

// Deliberately leaky: run only by the test below, in a child process.
TEST(DISABLED_LeakyFixture, LeavesADisplayObjectBehind) {
    unresetNode() = std::make_shared<vexel::DisplayGroup>();
}
TEST(DISABLED_LeakyFixture, LeavesAListenerBehind) {
    // Calling release() lets go of the returned handle, so the listener stays on the bus after
    // this statement.
    unresetBus().addEventListener("ping", [](vexel::Event&) {}).release();
}
TEST(DISABLED_LeakyFixture, LeavesStateItsResetClears) {
    resetNode() = std::make_shared<vexel::DisplayGroup>();
}

struct ChildRun {
    // The -1 stays when the pipe cannot be opened, so that case never looks like a clean exit.
    int status = -1;
    std::string output;
};

// This program again, running the leaky tests whose names match filter.
ChildRun runLeaky(const std::string& filter) {
    // The link is resolved here in the parent; inside the command it would name the shell or
    // another child instead.
    const auto self = std::filesystem::read_symlink("/proc/self/exe");
    const std::string command =
        "'" + self.string() + "' --gtest_also_run_disabled_tests --gtest_filter='" + filter + "' 2>&1";
    ChildRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> chunk{};
    while (size_t n = fread(chunk.data(), 1, chunk.size(), pipe)) run.output.append(chunk.data(), n);
    // pclose() gives a wait status, not a plain exit code, but 0 still means a normal exit with
    // code 0.
    run.status = pclose(pipe);
    return run;
}

TEST(CleanStateListener, FailsATestThatLeavesADisplayObjectBehind) {
    const auto run = runLeaky("DISABLED_LeakyFixture.LeavesADisplayObjectBehind");
    EXPECT_NE(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("the test left alive after every reset: 1 display objects"), std::string::npos)
        << run.output;
}

TEST(CleanStateListener, FailsATestThatLeavesAListenerBehind) {
    const auto run = runLeaky("DISABLED_LeakyFixture.LeavesAListenerBehind");
    EXPECT_NE(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("the test left alive after every reset: 1 event listeners"), std::string::npos)
        << run.output;
}

TEST(CleanStateListener, PassesATestWhoseLeftoversARegisteredResetClears) {
    const auto run = runLeaky("DISABLED_LeakyFixture.LeavesStateItsResetClears");
    EXPECT_EQ(run.status, 0) << run.output;
}

TEST(CleanStateListener, NothingIsAliveWhenATestBegins) {
    EXPECT_EQ(leftovers(), "");
}

}  // namespace
}  // namespace nestora::test
