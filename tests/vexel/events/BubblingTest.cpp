/*
 * Checks how an event climbs from its target through the parents and what ends that climb early. A
 * table of cases runs on a three-level tree where listeners write down their names as they run. A
 * separate test moves the target to another parent from inside a listener, to show that the route
 * was settled before.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vexel/display/ColorQuad.h"
#include "vexel/display/DisplayGroup.h"

namespace vexel {
namespace {

// The stops are requested by a node's first listener, so its second one tells them apart: it still
// runs after stopPropagation() but not after stopImmediatePropagation().
enum class Stop { None, PropagationAtLeaf, ImmediateAtLeaf, PropagationAtMid };

struct BubbleCase {
    const char* label;
    bool bubbles;
    Stop stop;
    std::vector<std::string> expected;  // "node/listener" in the order they ran
};

class Bubbling : public ::testing::TestWithParam<BubbleCase> {};

// root > mid > leaf, two listeners on each.
TEST_P(Bubbling, EventsRiseThroughTheParentsUntilStopped) {
    const auto& c = GetParam();
    auto root = std::make_shared<DisplayGroup>();
    auto mid = std::make_shared<DisplayGroup>();
    auto leaf = std::make_shared<ColorQuad>(1, 1);
    root->setName("root");
    mid->setName("mid");
    leaf->setName("leaf");
    mid->addChild(leaf);
    root->addChild(mid);

    std::vector<std::string> ran;
    // Listeners are added from the root down, the reverse of the expected order, so the recorded
    // order cannot come from registration.
    for (DisplayNode* node : std::initializer_list<DisplayNode*>{root.get(), mid.get(), leaf.get()}) {
        for (int n = 1; n <= 2; ++n) {
            node->addEventListener(
                "poke",
                [&, node, n](Event& e) {
                    // The target stays the leaf all the way up, while the current target follows
                    // the node whose listeners are running.
                    EXPECT_EQ(e.target(), leaf.get());
                    EXPECT_EQ(e.currentTarget(), node);
                    ran.push_back(node->name() + "/" + std::to_string(n));
                    if (n != 1) return;
                    if (node == leaf.get() && c.stop == Stop::PropagationAtLeaf) e.stopPropagation();
                    if (node == leaf.get() && c.stop == Stop::ImmediateAtLeaf) e.stopImmediatePropagation();
                    if (node == mid.get() && c.stop == Stop::PropagationAtMid) e.stopPropagation();
                },
                nullptr);
        }
    }
    leaf->dispatchEventWith("poke", c.bubbles);
    EXPECT_EQ(ran, c.expected);
}

// Each case's label becomes part of its test name, so labels have to be unique and made of letters
// and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, Bubbling,
    ::testing::Values(
        BubbleCase{"NotBubbling", false, Stop::None, {"leaf/1", "leaf/2"}},
        BubbleCase{"AllTheWay", true, Stop::None, {"leaf/1", "leaf/2", "mid/1", "mid/2", "root/1", "root/2"}},
        BubbleCase{"StoppedAtLeaf", true, Stop::PropagationAtLeaf, {"leaf/1", "leaf/2"}},
        BubbleCase{"StoppedAtLeafAtOnce", true, Stop::ImmediateAtLeaf, {"leaf/1"}},
        BubbleCase{"StoppedAtMid", true, Stop::PropagationAtMid, {"leaf/1", "leaf/2", "mid/1", "mid/2"}}),
    [](const ::testing::TestParamInfo<BubbleCase>& param) { return std::string(param.param.label); });

TEST(BubblingChain, IsFixedBeforeTheFirstListenerRuns) {
    auto root = std::make_shared<DisplayGroup>();
    auto other = std::make_shared<DisplayGroup>();
    auto leaf = std::make_shared<ColorQuad>(1, 1);
    root->addChild(leaf);
    int rootCalls = 0, otherCalls = 0;
    root->addEventListener(
        "poke", [&](Event&) { ++rootCalls; }, nullptr);
    other->addEventListener(
        "poke", [&](Event&) { ++otherCalls; }, nullptr);
    // The leaf moves elsewhere and drops its last owner while its event is under way.
    std::weak_ptr<ColorQuad> weakLeaf = leaf;
    auto* raw = leaf.get();
    // The pointer returned by removeChild() carries ownership across to the new parent, so the
    // leaf survives the move.
    leaf->addEventListener(
        "poke", [&](Event&) { other->addChild(root->removeChild(raw)); }, nullptr);
    // Leaves root as the leaf's only owner, so the listener takes away the last one during
    // dispatch.
    leaf.reset();
    raw->dispatchEventWith("poke", true);
    // The root is called although the leaf has left it, and the new parent is not, because the
    // route was fixed at dispatch.
    EXPECT_EQ(rootCalls, 1);
    EXPECT_EQ(otherCalls, 0);
    EXPECT_FALSE(weakLeaf.expired());  // now owned by `other`
}

}  // namespace
}  // namespace vexel
