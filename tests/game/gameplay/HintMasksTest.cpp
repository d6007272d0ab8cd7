// The idle hint's blinking masks over the group the highlighter chose.

#include <gtest/gtest.h>

#include "game/AssetLib.h"
#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/gameplay/GameHint.h"
#include "game/gameplay/blocks/BlockFactory.h"
#include "tests/game/gameplay/GameplayFixture.h"
#include "vexel/animation/Tween.h"
#include "vexel/display/ImageNode.h"

namespace nestora::test {
namespace {

// These tests need no field. They build loose blocks, hand them to GameHint as a group through the
// global dispatcher, and read the result back from the mask child of each block and from
// GameHint's own lists.
class HintMasks : public GameplayTest {
protected:
    void SetUp() override {
        GameplayTest::SetUp();
        GameHint::init();
    }
    static std::shared_ptr<Block> make(const nlohmann::json& record) {
        auto b = BlockFactory::create(record, 0, false);
        b->redraw();
        return b;
    }
    static void highlight(const std::vector<std::shared_ptr<Block>>& blocks) {
        vexel::Payload payload;
        payload.setRef("blocks", blocks);
        VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::HIGHLIGHT_BLOCKS, false,
                                                                 payload);
    }
    static void unhighlight() {
        VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::UNHIGHLIGHT_BLOCKS);
    }
    // Null while the block carries no mask, so the tests use the result as a yes or no.
    static std::shared_ptr<vexel::DisplayNode> mask(const Block& b) {
        return b.getChildByName(Block::_MASK_NAME);
    }
};

const nlohmann::json RED = {{"type", "stone"}, {"color", "red"}};

TEST_F(HintMasks, ThreeStonesAndAnEggShowThreeBlinkingMasksThatTheUnhighlightTakesAway) {
    std::vector<std::shared_ptr<Block>> group = {make(RED), make(RED),
                                                 make({{"type", "egg"}, {"color", "red"}}), make(RED)};
    highlight(group);
    EXPECT_EQ(GameHint::hinted().size(), 3u) << "the egg is taken out";
    EXPECT_EQ(GameHint::blinks().size(), 3u);
    // Index 2 is the egg, so the loop leaves it out; the stone after it must still get its mask.
    for (size_t i : {0u, 1u, 3u}) EXPECT_TRUE(mask(*group[i])) << i;
    EXPECT_FALSE(mask(*group[2]));
    // Out over 1 s with an exponential ease-out, then back in, for ever.
    const auto& blink = *GameHint::blinks()[0];
    EXPECT_DOUBLE_EQ(blink.duration(), 1000);
    // An exponential ease-out has covered nearly the whole way at half time, so the mask is almost
    // gone here and almost solid again at the next check.
    frames(15);
    EXPECT_NEAR(mask(*group[0])->alpha(), 1 - vexel::ease(vexel::Transition::EaseOutExpo, 0.5), 0.05);
    frames(45);
    EXPECT_NEAR(mask(*group[0])->alpha(), vexel::ease(vexel::Transition::EaseOutExpo, 0.5), 0.05)
        << "coming back";
    // The reference to the tween is last read here, before the unhighlight, so the test does not
    // depend on how long GameHint keeps it.
    frames(300);
    EXPECT_FALSE(blink.isComplete());
    unhighlight();
    for (const auto& b : group) EXPECT_FALSE(mask(*b));
    EXPECT_TRUE(GameHint::hinted().empty());
    unhighlight();  // nothing hinted: nothing happens
    highlight({});
    EXPECT_TRUE(GameHint::hinted().empty());
}

TEST_F(HintMasks, AManyColourStonesMaskHasBothColoursAndAnExistingMaskIsReused) {
    auto many = make({{"type", "stone_many_colors"}, {"colors", {"red", "blue"}}});
    auto red = make(RED);
    highlight({many, red});
    auto* manyMask = dynamic_cast<vexel::ImageNode*>(mask(*many).get());
    auto* redMask = dynamic_cast<vexel::ImageNode*>(mask(*red).get());
    ASSERT_TRUE(manyMask && redMask);
    // Comparing textures shows which colours the mask was made for, without looking at pixels.
    EXPECT_EQ(manyMask->texture(), AssetLib::getMaskForHint("RED", "BLUE")->texture());
    EXPECT_EQ(redMask->texture(), AssetLib::getMaskForHint("RED")->texture());
    EXPECT_NE(manyMask->texture(), redMask->texture());
    // A mask left on a block is taken again and starts from full opacity.
    frames(10);
    // Holding the pointer keeps the mask alive while destroy() takes it off the block. Put back by
    // hand at alpha 0.2, it must be found by its name, reused as the same object and reset to 1.
    auto kept = mask(*red);
    GameHint::destroy();
    red->addChild(kept);
    kept->setAlpha(0.2);
    GameHint::init();
    highlight({red});
    EXPECT_EQ(mask(*red), kept);
    EXPECT_DOUBLE_EQ(kept->alpha(), 1);
    GameHint::destroy();
    EXPECT_FALSE(mask(*red)) << "the teardown takes the masks away";
}

}  // namespace
}  // namespace nestora::test
