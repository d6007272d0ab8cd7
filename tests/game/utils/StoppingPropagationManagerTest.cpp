/*
 * Sends pointer events through a native stage and checks how far they travel once an element is
 * registered with StoppingPropagationManager. Handlers on the elements and the stage append to one
 * list, so its contents show both who heard an event and in which order. Later tests cover the
 * bookkeeping: repeated registration, children, elements that left the stage and elements that no
 * longer exist. The registry is static, so it is reset after each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/utils/StoppingPropagationManager.h"
#include "vexel/native/NativeContainer.h"
#include "vexel/native/NativeShape.h"
#include "vexel/native/NativeStage.h"
#include "vexel/runtime/TestReset.h"

namespace nestora {
namespace {

using vexel::NativePointerKind;

std::shared_ptr<vexel::NativeShape> box(double x, double y, double w, double h) {
    auto s = std::make_shared<vexel::NativeShape>();
    // The rectangle starts at the shape's own origin; its place on the stage comes only from x and
    // y.
    s->fillRect({0, 0, w, h}, 0xFFFFFF, 0.5);
    s->x = x;
    s->y = y;
    return s;
}

class StoppingPropagationManagerTest : public ::testing::Test {
protected:
    void TearDown() override { vexel::resetEverything(); }
    // The result tells whether the event was held back: true for a press on a registered element,
    // false when it falls through. The default point lies inside the overlays used by the first
    // three tests.
    bool pointer(NativePointerKind kind, double x = 50, double y = 50) {
        return stage->handlePointer({kind, x, y, 0, 0});
    }
    void record(vexel::NativeElement& element, const std::string& who) {
        for (auto kind : {NativePointerKind::Down, NativePointerKind::Move, NativePointerKind::Up,
                          NativePointerKind::Click}) {
            // Each entry is the name and the numeric kind, such as "overlay:0" for a press or
            // "overlay:2" for a release. The subscriptions are kept for as long as the fixture
            // lives.
            tokens.push_back(element.addPointerHandler(kind, [this, who, kind](vexel::NativePointerEvent&) {
                seen.push_back(who + ":" + std::to_string(static_cast<int>(kind)));
            }));
        }
    }

    std::shared_ptr<vexel::NativeStage> stage = std::make_shared<vexel::NativeStage>(800, 600);
    std::vector<vexel::Subscription> tokens;
    std::vector<std::string> seen;
};

TEST_F(StoppingPropagationManagerTest, APressIsSwallowedAfterTheOwnHandlersButTheReleaseTravelsOn) {
    auto overlay = box(0, 0, 200, 200);
    stage->addChild(overlay);
    record(*overlay, "overlay");
    record(*stage, "stage");
    StoppingPropagationManager::add(overlay);
    EXPECT_TRUE(pointer(NativePointerKind::Down));
    EXPECT_EQ(seen, (std::vector<std::string>{"overlay:0"}));
    seen.clear();
    // False describes the release alone, which goes through; the click that follows from it is
    // stopped without changing this result.
    EXPECT_FALSE(pointer(NativePointerKind::Up));
    // The release reaches the stage; the click it makes is stopped at the overlay.
    EXPECT_EQ(seen, (std::vector<std::string>{"overlay:2", "stage:2", "overlay:4"}));
    seen.clear();
    EXPECT_TRUE(pointer(NativePointerKind::Move));
    EXPECT_EQ(seen, (std::vector<std::string>{"overlay:1"}));
}

TEST_F(StoppingPropagationManagerTest, WithoutRegistrationInputFallsThrough) {
    auto overlay = box(0, 0, 200, 200);
    stage->addChild(overlay);
    EXPECT_FALSE(pointer(NativePointerKind::Down));
    StoppingPropagationManager::add(overlay);
    // Adding the same element twice keeps one entry, so a single remove() is enough to let input
    // through again.
    StoppingPropagationManager::add(overlay);
    EXPECT_EQ(StoppingPropagationManager::count(), 1u);
    StoppingPropagationManager::remove(overlay.get());
    EXPECT_FALSE(pointer(NativePointerKind::Down));
    EXPECT_FALSE(StoppingPropagationManager::isRegistered(overlay.get()));
}

TEST_F(StoppingPropagationManagerTest, WithChildrenAClickIsStoppedAtTheChild) {
    auto panel = std::make_shared<vexel::NativeContainer>();
    auto child = box(10, 10, 100, 100);
    panel->addChild(child);
    stage->addChild(panel);
    record(*panel, "panel");
    // With true the children are registered as well, so a press or click on the child stops there
    // and never reaches the panel's handlers.
    StoppingPropagationManager::add(panel, true);
    EXPECT_TRUE(StoppingPropagationManager::isRegistered(child.get()));
    pointer(NativePointerKind::Down);
    pointer(NativePointerKind::Up);
    // The panel hears the release only; press and click stop at the child.
    EXPECT_EQ(seen, (std::vector<std::string>{"panel:2"}));
}

TEST_F(StoppingPropagationManagerTest, RemovingOneOverlayDropsTheOthersThatLeftTheStage) {
    auto logWindow = box(0, 0, 100, 100);
    auto cheatPanel = box(200, 0, 100, 100);
    auto debugPanel = box(400, 0, 100, 100);
    for (auto& e : {logWindow, cheatPanel, debugPanel}) {
        stage->addChild(e);
        StoppingPropagationManager::add(e);
    }
    cheatPanel->removeFromParent();
    // Leaving the stage does not unregister an element by itself, so all three are still counted.
    EXPECT_EQ(StoppingPropagationManager::count(), 3u);
    // Removal also sweeps out entries whose element is off the stage: the log window and the cheat
    // panel both go, and 3 becomes 1.
    StoppingPropagationManager::remove(logWindow.get());
    EXPECT_EQ(StoppingPropagationManager::count(), 1u);
    EXPECT_TRUE(StoppingPropagationManager::isRegistered(debugPanel.get()));
}

TEST_F(StoppingPropagationManagerTest, TheRegistrationKeepsNothingAlive) {
    std::weak_ptr<vexel::NativeShape> watch;
    {
        auto overlay = box(0, 0, 100, 100);
        watch = overlay;
        stage->addChild(overlay);
        StoppingPropagationManager::add(overlay);
        // This drops the stage's reference, leaving the local pointer as the last owner. The
        // element dies at the end of the block, which shows that the registry does not own it.
        stage->removeChild(overlay.get());
    }
    EXPECT_TRUE(watch.expired());
    // The entry of a destroyed element is cleared by this call, and adding null afterwards creates
    // none.
    StoppingPropagationManager::gc();
    EXPECT_EQ(StoppingPropagationManager::count(), 0u);
    StoppingPropagationManager::add(nullptr);
    EXPECT_EQ(StoppingPropagationManager::count(), 0u);
}

}  // namespace
}  // namespace nestora
