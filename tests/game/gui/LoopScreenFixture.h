#pragma once
// The screen fixture on the program's frame loop: timers, tweens and display frames all run
// on one virtual clock.

#include <memory>

#include "game/figures/TimerLife.h"
#include "game/figures/User.h"
#include "game/utils/SharedManager.h"
#include "tests/game/gui/ScreenFixture.h"
#include "tests/support/TempDir.h"
#include "vexel/runtime/Clock.h"
#include "vexel/runtime/FrameLoop.h"
#include "vexel/runtime/TestReset.h"
#include "vexel/services/StoreDirectory.h"

namespace nestora::test {

class LoopScreenFixture : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        TimerLife::resetForTests();
        SharedManager::resetForTests();
        stores = std::make_unique<vexel::StoreDirectory>(dir.path());
        SharedManager::useDirectory(stores.get());
        clock = std::make_shared<vexel::VirtualClock>(1'773'144'000'000LL);
        vexel::setClock(clock);
        vexel::FrameLoop::resetInstance();
        frames = vexel::FrameLoop::instance().addFrameHandler([this](double dt) {
            if (!frameQueue.empty()) {
                auto fn = std::move(frameQueue.front());
                frameQueue.erase(frameQueue.begin());
                fn();
            }
            stage->advanceTime(dt);
        });
    }

    void TearDown() override {
        frames.reset();
        ScreenFixture::TearDown();
        vexel::resetEverything();  // now, while the hooks that capture the fixture are valid
        Config::iam.reset();
    }

    /// Display frames on the loop (timers tick in them).
    void loopFrames(int count = 1) {
        for (int i = 0; i < count; ++i) vexel::FrameLoop::instance().stepFrame();
    }
    void loopSeconds(double s) { vexel::FrameLoop::instance().advance(static_cast<int64_t>(s * 1000)); }

    User& player(int life, int maxLife = 8) {
        Config::iam = std::make_shared<User>();
        Config::iam->max_life = maxLife;
        Config::iam->setLife(life);
        return *Config::iam;
    }

    TempDir dir;
    std::unique_ptr<vexel::StoreDirectory> stores;
    std::shared_ptr<vexel::VirtualClock> clock;
    vexel::Subscription frames;
};

}  // namespace nestora::test
