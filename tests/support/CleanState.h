#pragma once
// Every test starts from a fresh process state and must leave nothing alive behind it.

#include <gtest/gtest.h>

#include <string>

namespace nestora::test {

/// What outlived a test after every registered reset ran: display objects, tweens, delayed
/// calls, timers, event listeners. Empty when nothing did.
std::string leftovers();

/// Resets every registered state before each test; after each test resets again and fails
/// the test when a display object, tween, timer or listener is still alive (something the
/// test leaked past the resets: a cycle, a released token, a static nobody resets).
class CleanStateListener : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override;
    void OnTestEnd(const ::testing::TestInfo&) override;
};

}  // namespace nestora::test
