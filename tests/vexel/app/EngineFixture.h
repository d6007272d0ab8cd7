#pragma once
// An offscreen engine on a virtual clock with fresh runtime singletons.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "vexel/animation/Animator.h"
#include "vexel/app/Engine.h"
#include "vexel/runtime/Clock.h"
#include "vexel/runtime/FrameLoop.h"
#include "vexel/runtime/Lifecycle.h"
#include "vexel/runtime/TestReset.h"

namespace engine_test {

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override { vexel::setClock(clock); }
    void TearDown() override {
        engine.reset();
        vexel::resetEverything();  // now, while the hooks that capture the fixture are valid
    }
    /// A headless engine with a window of width x height showing the 768 x 1024 stage.
    bool open(int width = 384, int height = 512) {
        vexel::EngineOptions options;
        options.window.headless = true;
        if (const char* r = std::getenv("TEST_RENDERER")) options.window.renderer = r;
        options.window.width = width;
        options.window.height = height;
        options.renderEveryFrame = false;
        std::string why;
        engine = vexel::Engine::create(options, &why);
        if (!engine) {
            skipped = why;
            return false;
        }
        return true;
    }

    std::shared_ptr<vexel::VirtualClock> clock = std::make_shared<vexel::VirtualClock>();
    std::unique_ptr<vexel::Engine> engine;
    std::string skipped;
};

#define OPEN_ENGINE_OR_SKIP(...) \
    if (!open(__VA_ARGS__)) GTEST_SKIP() << "no renderer here: " << skipped

}  // namespace engine_test
