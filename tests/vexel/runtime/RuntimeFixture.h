#pragma once
// A fresh virtual clock and fresh runtime singletons for each test.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "vexel/runtime/Clock.h"
#include "vexel/runtime/ErrorHook.h"
#include "vexel/runtime/FrameLoop.h"
#include "vexel/runtime/Lifecycle.h"
#include "vexel/runtime/LogSink.h"
#include "vexel/runtime/TestReset.h"

namespace vexel::test {

class RuntimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        vexel::setClock(clock);
        vexel::setLogSink([this](const std::string& line) { logged.push_back(line); });
    }
    void TearDown() override {
        vexel::resetEverything();  // now, while the hooks that capture the fixture are valid
    }

    std::shared_ptr<vexel::VirtualClock> clock = std::make_shared<vexel::VirtualClock>();
    std::vector<std::string> logged;
};

}  // namespace vexel::test
