#include <gtest/gtest.h>

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/gui/game/GoldenFrogFigure.h"
#include "tests/game/gui/BuiltIngameFixture.h"

namespace nestora::test {
namespace {

class GoldenFrogFigureTest : public BuiltIngameFixture {
protected:
    void SetUp() override {
        BuiltIngameFixture::SetUp();
        holder = std::make_shared<vexel::DisplayGroup>();
        holder->setPosition(300, 400);
        stage->addChild(holder);
        frog = std::make_shared<SpecJaba>();
        holder->addChild(frog);
    }
    int limbHolders() const {
        int n = 0;
        for (const auto& child : frog->gameElement()->children())
            for (const auto& limb : SpecJaba::LIMBS) n += child->name() == limb.picture;
        return n;
    }
    /// The centre of the frog's picture in the holder's space.
    vexel::Point centre() const {
        auto b = frog->getBounds(holder.get());
        return {b.x + b.width / 2, b.y + b.height / 2};
    }

    std::shared_ptr<vexel::DisplayGroup> holder;
    std::shared_ptr<SpecJaba> frog;
};

TEST_F(GoldenFrogFigureTest, LimbsComeWithTheFirstFrameAndTurnWhenTold) {
    frog->rotateArmsLegs(0, 1.0);  // nothing drawn yet: nothing happens
    EXPECT_TRUE(frog->limbs().empty());
    loopFrames(1);
    ASSERT_EQ(frog->limbs().size(), 4u);
    EXPECT_EQ(limbHolders(), 4);
    for (int i = 0; i < 4; ++i) frog->rotateArmsLegs(i, 0.1 * (i + 1));
    for (int i = 0; i < 4; ++i)
        EXPECT_DOUBLE_EQ(frog->limbs()[static_cast<size_t>(i)]->rotation(), 0.1 * (i + 1));
    frog->rotateArmsLegs(4, 1.0);
    frog->rotateArmsLegs(-1, 1.0);
    // Arms in front of the body, legs behind it (the right leg backmost).
    loopFrames(3);
    const auto& layer = *frog->gameElement();
    const auto index = [&](size_t limb) { return layer.getChildIndex(frog->limbs()[limb].get()); };
    const int body = layer.getChildIndex(frog->part("SPECJABA_BODY").get());
    EXPECT_EQ(index(3), 0);
    EXPECT_EQ(index(2), 1);
    EXPECT_GT(index(0), body);
    EXPECT_GT(index(1), body);
    // The 150 x 152 box is centred on the holder's point: the first frame shows the body alone.
    frog->destructor();
    auto fresh = std::make_shared<SpecJaba>();
    holder->addChild(fresh);
    loopFrames(1);
    const auto picture = fresh->part("SPECJABA_BODY")->getBounds(holder.get());
    EXPECT_NEAR(picture.x, -75, 1e-6);
    EXPECT_NEAR(picture.y, -76, 1e-6);
}

TEST_F(GoldenFrogFigureTest, AfterAResizeTheFrogIsCentredAgainWithFourLimbs) {
    loopFrames(2);
    const auto before = centre();
    Config::stageWidth = 1024;
    Config::stageHeight = 768;
    VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::STAGE_RESIZED);
    loopFrames(1);
    EXPECT_EQ(limbHolders(), 4);
    EXPECT_EQ(frog->limbs().size(), 4u);
    EXPECT_NEAR(centre().x, before.x, 3);
    EXPECT_NEAR(centre().y, before.y, 3);
    Config::stageWidth = 768;
    Config::stageHeight = 1024;
}

TEST_F(GoldenFrogFigureTest, TakenOffTheFieldTheFrogLivesForASecond) {
    loopFrames(1);
    // Back within a second: the same frog, still playing.
    holder->removeFromParent();
    loopSeconds(0.5);
    stage->addChild(holder);
    loopSeconds(0.6);
    EXPECT_FALSE(frog->isDestroyed());
    const int frame = frog->curFrame();
    loopFrames(1);
    EXPECT_NE(frog->curFrame(), frame);
    // Two removals within a second: one check, a second after the second.
    holder->removeFromParent();
    loopSeconds(0.6);
    stage->addChild(holder);
    holder->removeFromParent();
    loopSeconds(0.6);
    EXPECT_FALSE(frog->isDestroyed());
    EXPECT_TRUE(frog->teardownPending());
    loopSeconds(0.5);
    EXPECT_TRUE(frog->isDestroyed());
    EXPECT_FALSE(frog->teardownPending());
}

}  // namespace
}  // namespace nestora::test
