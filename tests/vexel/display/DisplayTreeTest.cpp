/*
 * Exercises the display tree: how nodes are added, moved, ordered, removed and disposed, and which
 * events they get on the way. Tree changes dispatch events at once, so a listener may change the
 * tree in the middle of the operation that called it, and several tests do just that. Advancing
 * the stage sends the frame event and also drives the shared animator. Live node and tween counts
 * show whether disposal released everything.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "vexel/animation/Animator.h"
#include "vexel/display/ColorQuad.h"
#include "vexel/display/DisplayGroup.h"
#include "vexel/display/Stage.h"
#include "vexel/events/EnterFrameEvent.h"
#include "vexel/runtime/TestReset.h"

namespace vexel {
namespace {

class DisplayTree : public ::testing::Test {
protected:
    // The shared animator outlives a single test, so tweens left by one would otherwise be counted
    // by the next.
    void TearDown() override { vexel::resetEverything(); }

    // Makes a group with no parent. The names matter, as the tests record events and child order
    // by name.
    std::shared_ptr<DisplayGroup> group(const std::string& name) {
        auto g = std::make_shared<DisplayGroup>();
        g->setName(name);
        return g;
    }
    std::shared_ptr<ColorQuad> quad(const std::string& name) {
        auto q = std::make_shared<ColorQuad>(10, 10);
        q->setName(name);
        return q;
    }
};

TEST_F(DisplayTree, AddedToStageReachesEveryDescendantOnce) {
    auto stage = std::make_shared<Stage>();
    auto top = group("top");
    auto mid = group("mid");
    auto leafA = quad("a");
    auto leafB = quad("b");
    mid->addChild(leafA);
    mid->addChild(leafB);
    top->addChild(mid);

    std::vector<std::string> arrived, left;
    for (auto* node : std::initializer_list<DisplayNode*>{top.get(), mid.get(), leafA.get(), leafB.get()}) {
        // The lambdas capture plain pointers, which is fine here because the shared pointers above
        // outlive all the dispatching.
        node->addEventListener(
            EventType::AddedToStage, [&, node](Event&) { arrived.push_back(node->name()); }, this);
        node->addEventListener(
            EventType::RemovedFromStage,
            [&, node](Event& e) {
                EXPECT_NE(node->stage(), nullptr);  // still on the stage while it is told
                EXPECT_EQ(e.target(), node);
                left.push_back(node->name());
            },
            this);
    }
    // The group isn't on a stage yet, so nothing is told. This extra quad stays a child of the
    // group, but it has no listener and so doesn't show up in the lists below.
    top->addChild(quad("not on stage yet"));
    EXPECT_TRUE(arrived.empty());

    stage->addChild(top);
    // A parent is told before its children, and siblings in child order.
    EXPECT_EQ(arrived, (std::vector<std::string>{"top", "mid", "a", "b"}));
    EXPECT_EQ(leafB->stage(), stage.get());

    mid->removeFromParent();
    // Only the removed branch is told. The group above it stays on the stage and hears nothing.
    EXPECT_EQ(left, (std::vector<std::string>{"mid", "a", "b"}));
    EXPECT_EQ(leafA->stage(), nullptr);
    EXPECT_EQ(top->stage(), stage.get());
}

TEST_F(DisplayTree, AddedAndRemovedBubbleToTheParent) {
    auto parent = group("parent");
    std::vector<std::string> seen;
    // The listener sits on the parent while the event is sent to the child, so it must read the
    // target to learn which node it was.
    parent->addEventListener(
        EventType::Added, [&](Event& e) { seen.push_back("added " + e.targetAs<DisplayNode>()->name()); },
        this);
    parent->addEventListener(
        EventType::Removed, [&](Event& e) { seen.push_back("removed " + e.targetAs<DisplayNode>()->name()); },
        this);
    auto child = quad("child");
    parent->addChild(child);
    parent->removeChild(child.get());
    EXPECT_EQ(seen, (std::vector<std::string>{"added child", "removed child"}));
    EXPECT_EQ(child->parent(), nullptr);
}

TEST_F(DisplayTree, AddingAChildOfAnotherGroupMovesIt) {
    auto a = group("a"), b = group("b");
    auto child = quad("child");
    a->addChild(child);
    // A node has one parent at a time: adding it here takes it out of the first group without a
    // separate removal.
    b->addChild(child);
    EXPECT_EQ(a->numChildren(), 0);
    EXPECT_EQ(b->getChildAt(0), child);
    EXPECT_EQ(child->parent(), b.get());
}

TEST_F(DisplayTree, RefusesCyclesNullsAndBadIndexes) {
    auto a = group("a"), b = group("b");
    a->addChild(b);
    // The second group already sits in the first, so this would close a loop. Each refused call
    // returns null and leaves the tree as it was, which the last two checks confirm.
    EXPECT_EQ(b->addChild(a), nullptr);
    EXPECT_EQ(a->addChild(a), nullptr);
    EXPECT_EQ(a->addChild(nullptr), nullptr);
    EXPECT_EQ(a->addChild(std::make_shared<Stage>()), nullptr);
    // The group has one child, so 0 and 1 are the only places to insert at.
    EXPECT_EQ(a->addChildAt(quad("q"), 5), nullptr);
    EXPECT_EQ(a->removeChildAt(3), nullptr);
    EXPECT_EQ(a->numChildren(), 1);
    EXPECT_EQ(b->parent(), a.get());
}

TEST_F(DisplayTree, ChildOrderOperations) {
    auto g = group("g");
    for (const char* n : {"a", "b", "c", "d"}) g->addChild(quad(n));
    auto names = [&] {
        std::string s;
        for (const auto& c : g->children()) s += c->name();
        return s;
    };
    g->addChildAt(quad("x"), 1);
    EXPECT_EQ(names(), "axbcd");
    // The index counts after the node has been taken out: "xbcd" remains, and place 4 is its end.
    g->setChildIndex(g->getChildByName("a").get(), 4);
    EXPECT_EQ(names(), "xbcda");
    g->swapChildren(g->getChildByName("x").get(), g->getChildByName("d").get());
    EXPECT_EQ(names(), "dbcxa");
    g->sortChildren([](const DisplayNode& l, const DisplayNode& r) { return l.name() < r.name(); });
    EXPECT_EQ(names(), "abcdx");
    EXPECT_EQ(g->getChildIndex(g->getChildByName("c").get()), 2);
    // Negative indexes count from the end, so -1 is the last child, while an index past the end
    // gives null.
    EXPECT_EQ(g->getChildAt(-1)->name(), "x");
    EXPECT_EQ(g->getChildAt(9), nullptr);
    // Taking "a" out leaves "bcdx", and inserting it at 2 gives "bcadx". The child count doesn't
    // change.
    g->addChildAt(g->getChildAt(0), 2);  // already a child: just moves
    EXPECT_EQ(names(), "bcadx");
    // Both ends are included: places 1 to 3 hold "c", "a" and "d".
    g->removeChildren(1, 3);
    EXPECT_EQ(names(), "bx");
    EXPECT_TRUE(g->contains(g->getChildAt(0).get()));
    EXPECT_FALSE(g->getChildAt(0)->isSelfOrAncestorOf(g.get()));
}

TEST_F(DisplayTree, ListenersMayRemoveChildrenWhileTheyAreTold) {
    auto stage = std::make_shared<Stage>();
    auto g = group("g");
    stage->addChild(g);
    auto first = quad("first"), second = quad("second");
    g->addChild(first);
    g->addChild(second);
    // When the first leaves, its listener takes the second away too.
    first->addEventListener(
        EventType::RemovedFromStage, [&](Event&) { second->removeFromParent(); }, this);
    // The list shrinks under the running removal. The second quad is already gone when its turn
    // would come, so the loop may not rely on indexes or counts taken at the start.
    g->removeChildren();
    EXPECT_EQ(g->numChildren(), 0);
    EXPECT_EQ(first->parent(), nullptr);
    EXPECT_EQ(second->parent(), nullptr);
}

TEST_F(DisplayTree, EnterFrameReachesListenersOnTheStageWithThePassedTime) {
    auto stage = std::make_shared<Stage>();
    auto g = group("g");
    auto a = quad("a"), b = quad("b"), off = quad("off");
    g->addChild(a);
    g->addChild(b);
    stage->addChild(g);
    std::vector<std::string> calls;
    double passed = 0;
    // The typed wrapper hands the listener the event as an EnterFrameEvent, which it needs to read
    // the passed time.
    a->addEventListener(EventType::EnterFrame,
                        EventDispatcher::typed<EnterFrameEvent>([&](EnterFrameEvent& e) {
                            calls.push_back("a");
                            passed = e.passedTime();
                            b->removeFromParent();  // b must not get this frame any more
                        }),
                        this);
    b->addEventListener(
        EventType::EnterFrame, [&](Event&) { calls.push_back("b"); }, this);
    // This quad has no parent, so the stage's frame must pass it by.
    off->addEventListener(
        EventType::EnterFrame, [&](Event&) { calls.push_back("off"); }, this);
    stage->advanceTime(33.5);
    EXPECT_EQ(calls, std::vector<std::string>{"a"});
    EXPECT_DOUBLE_EQ(passed, 33.5);
}

TEST_F(DisplayTree, StageFrameAdvancesTheSharedAnimator) {
    auto stage = std::make_shared<Stage>();
    auto q = quad("q");
    stage->addChild(q);
    Animator::shared().tween(q, 100)->animate("x", 50);
    // Nobody advances the animator directly here. The stage does it, and half of the 100 duration
    // takes x from 0 to 25.
    stage->advanceTime(50);
    EXPECT_DOUBLE_EQ(q->x(), 25);
}

TEST_F(DisplayTree, DisposedTreeLeavesNoLiveNodes) {
    // The counter covers the whole process, so only differences from this value mean anything.
    int64_t before = DisplayNode::liveCount();
    {
        auto stage = std::make_shared<Stage>();
        auto screen = group("screen");
        for (int i = 0; i < 5; ++i) {
            auto row = group("row");
            for (int j = 0; j < 4; ++j) {
                auto q = quad("cell");
                // Listeners that capture the node itself would keep it alive if dispose forgot them.
                q->addEventListener(
                    EventType::Touch, [q](Event&) {}, nullptr);
                Animator::shared().tween(q, 1000)->animate("alpha", 0);
                row->addChild(q);
            }
            screen->addChild(row);
        }
        stage->addChild(screen);
        // The stage, the screen, 5 rows and 5 x 4 cells.
        EXPECT_EQ(DisplayNode::liveCount(), before + 1 + 1 + 5 + 20);
        EXPECT_EQ(Animator::shared().size(), 20);
        // Passing true disposes the whole branch as well, which stops the tweens of its cells at
        // once and drops their listeners.
        screen->removeFromParent(true);
        EXPECT_EQ(Animator::shared().size(), 0);
        // The local pointer still keeps the screen alive after disposal, so it has to go before
        // the nodes are counted.
        screen.reset();
        EXPECT_EQ(DisplayNode::liveCount(), before + 1);  // only the stage is left
    }
    EXPECT_EQ(DisplayNode::liveCount(), before);
}

TEST_F(DisplayTree, ContentVersionRisesWithChangesBelow) {
    auto top = group("top");
    auto mid = group("mid");
    auto q = quad("q");
    mid->addChild(q);
    top->addChild(mid);
    // Only rising or staying equal is checked, not by how much, so a change may add more than one
    // step.
    uint64_t v = top->contentVersion();
    q->setX(5);
    EXPECT_GT(top->contentVersion(), v);
    v = top->contentVersion();
    q->setX(5);  // no change, no rebuild
    EXPECT_EQ(top->contentVersion(), v);
    q->setColor(0x123456);
    EXPECT_GT(top->contentVersion(), v);
    v = top->contentVersion();
    // A change in the list of children counts too, even one level down from the node that is
    // asked.
    mid->addChild(quad("r"));
    EXPECT_GT(top->contentVersion(), v);
}

}  // namespace
}  // namespace vexel

namespace vexel {
namespace {

TEST(DisplayTreeMoves, ChildMovedOnByItsRemovalListenerEndsUpThere) {
    auto a = std::make_shared<DisplayGroup>();
    auto b = std::make_shared<DisplayGroup>();
    auto child = std::make_shared<ColorQuad>(1, 1);
    a->addChild(child);
    int told = 0;
    child->addEventListener(
        EventType::Removed,
        [&](Event&) {
            ++told;
            b->addChild(child);
        },
        nullptr);
    // The call asks for disposal, but the listener has given the child a new parent by then.
    // Disposal must therefore look at the parent again after the event, or the second group would
    // hold a dead node.
    a->removeChild(child.get(), true);
    // Moving on from inside the listener must not report the removal a second time.
    EXPECT_EQ(told, 1);
    EXPECT_EQ(a->numChildren(), 0);
    EXPECT_EQ(child->parent(), b.get());
    EXPECT_FALSE(child->isDisposed());
}

TEST(AnimatorFailures, CallbackThatThrowsLeavesTheAnimatorWorking) {
    Animator animator;
    auto node = std::make_shared<ColorQuad>(1, 1);
    // Added ahead of the tween, so it throws before the tween gets its share of the frame. That is
    // why x ends at 40 and not at 50.
    animator.delayCall([] { throw std::runtime_error("boom"); }, 10);
    animator.tween(node, 100)->animate("x", 100);
    EXPECT_THROW(animator.advanceTime(10), std::runtime_error);
    animator.advanceTime(40);
    EXPECT_DOUBLE_EQ(node->x(), 40);  // the aborted frame is lost, later frames run
    EXPECT_EQ(animator.size(), 1);    // the thrown call is done and dropped
}

}  // namespace
}  // namespace vexel
