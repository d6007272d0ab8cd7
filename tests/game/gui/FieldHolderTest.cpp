// The in-level screen's field holder: the clipping read from the mask part and the part's
// scale, and how it is found in the screen's inner sprite.

#include <gtest/gtest.h>

#include "game/gui/dialogs/elements/FieldContainer.h"
#include "tests/game/gui/ScreenFixture.h"

namespace nestora::test {
namespace {

class FieldHolderTest : public ScreenFixture {
protected:
    /// An inner sprite with the part "GAME_FIELD" (at that scale) holding a field holder and,
    /// when `maskHeight` is above 0, the mask part "REDMASK" of that height.
    std::shared_ptr<FieldContainer> holderIn(double partScale, double maskHeight) {
        inner = std::make_shared<vexel::DisplayGroup>();
        auto part = std::make_shared<vexel::DisplayGroup>();
        part->setName(FieldContainer::NAME_FIELD);
        part->setScale(partScale);
        part->addChild(std::make_shared<FieldContainer>());
        inner->addChild(part);
        if (maskHeight > 0) {
            mask = std::make_shared<vexel::DisplayGroup>();
            mask->setName(FieldContainer::RED_MASK);
            mask->addChild(std::make_shared<vexel::ColorQuad>(16, maskHeight, 0xFF0000));
            inner->addChild(mask);
        }
        stage->addChild(inner);
        return FieldContainer::getFieldInDialog(inner);
    }
    std::shared_ptr<vexel::DisplayGroup> inner;
    std::shared_ptr<vexel::DisplayGroup> mask;
};

struct ClipCase {
    double partScale, maskHeight;
    vexel::Rect clip;
};

TEST_F(FieldHolderTest, TheClipComesFromTheMasksHeightAndThePartsScale) {
    const std::vector<ClipCase> cases = {
        {1, 640, {-5, -5, 638, 640}},
        {0.5, 640, {-5, -325, 646, 1280}},
        {2, 300, {-5, 70, 634, 150}},
        {1, 0, {-5, -5, 638, 0}},  // no mask: nothing of the field shows
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.partScale);
        auto holder = holderIn(c.partScale, c.maskHeight);
        ASSERT_TRUE(holder);
        EXPECT_DOUBLE_EQ(holder->x(), -315) << "the field's centre on the part's origin";
        holder->init();
        EXPECT_EQ(holder->rectangleField(), c.clip);
        EXPECT_EQ(holder->containerField()->clipRect(), std::optional<vexel::Rect>(c.clip));
        if (mask) {
            EXPECT_FALSE(mask->parent()) << "the mask is read once and removed";
            EXPECT_TRUE(mask->isDisposed());
        }
        holder->destroy();
        inner->removeFromParent(true);
        mask.reset();
    }
}

TEST_F(FieldHolderTest, IsFoundOnlyWhenTheFieldPartHoldsOne) {
    inner = std::make_shared<vexel::DisplayGroup>();
    auto part = std::make_shared<vexel::DisplayGroup>();
    part->setName(FieldContainer::NAME_FIELD);
    part->addChild(std::make_shared<vexel::ColorQuad>(10, 10, 0));
    inner->addChild(part);
    EXPECT_FALSE(FieldContainer::getFieldInDialog(inner));
    EXPECT_FALSE(FieldContainer::getFieldInDialog(nullptr));
}

TEST_F(FieldHolderTest, KeepsTheAnimationLayerAboveTheBlocksAndScalesWithThem) {
    auto holder = holderIn(1, 640);
    const auto& layers = holder->containerField()->children();
    ASSERT_FALSE(layers.empty());
    EXPECT_EQ(layers.back(), holder->layerAnimation());
    holder->destroy();
    EXPECT_FALSE(holder->parent());
    EXPECT_FALSE(holder->containerField());
}

}  // namespace
}  // namespace nestora::test
