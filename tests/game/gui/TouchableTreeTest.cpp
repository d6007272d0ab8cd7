// A part's touchability reaches every node below it, however deep.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/gui/utils/TouchableTree.h"
#include "vexel/display/ColorQuad.h"
#include "vexel/display/DisplayGroup.h"

namespace nestora::test {
namespace {

TEST(TouchableTreeTest, EveryNodeBelowTheRootTakesTheSetting) {
    for (const bool touchable : {true, false}) {
        SCOPED_TRACE(touchable);
        auto root = std::make_shared<vexel::DisplayGroup>();
        auto inner = std::make_shared<vexel::DisplayGroup>();
        auto leaf = std::make_shared<vexel::ColorQuad>(4, 4);
        auto deepLeaf = std::make_shared<vexel::ColorQuad>(4, 4);
        root->addChild(inner);
        root->addChild(leaf);
        // This leaf sits two levels under the root, so a walk that stopped at direct children
        // would miss it.
        inner->addChild(deepLeaf);
        const std::vector<vexel::DisplayNode*> all{root.get(), inner.get(), leaf.get(), deepLeaf.get()};
        // Each node starts at the opposite value, so one that the call skips keeps the wrong
        // setting and fails. Without this, a pass could succeed just because new nodes already had
        // the expected value.
        for (auto* node : all) node->setTouchable(!touchable);

        setTouchableTree(*root, touchable);
        for (auto* node : all) EXPECT_EQ(node->touchable(), touchable);
    }
}

}  // namespace
}  // namespace nestora::test
