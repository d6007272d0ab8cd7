#include <gtest/gtest.h>

#include "game/animals/BaseAnimal.h"
#include "game/events/EngineEvents.h"
#include "game/gui/dialogs/Bg/AllBg.h"
#include "game/utils/XPMath.h"
#include "tests/game/gui/LoopScreenFixture.h"

namespace nestora::test {
namespace {

class AllBgTest : public LoopScreenFixture {
protected:
    void SetUp() override {
        LoopScreenFixture::SetUp();
        for (const char* n : {"GRASS", "BUSH", "STONE", "LEG", "FEATHER"}) pictures[n] = "gui";
        // The grass tile the element factory builds for "TEXTURE1": its picture hangs from the corner.
        ScreenSources::get().elementsCreatorGet = [](const std::string& name,
                                                     const std::string&) -> ScreenSources::NodePtr {
            if (name.substr(0, name.find("__")) != "TEXTURE1") return nullptr;
            auto tile = std::make_shared<vexel::DisplayGroup>();
            tile->addChild(std::make_shared<vexel::ColorQuad>(256, 256, 0x8CC653));
            return tile;
        };
        // Walkers and a standing bird: animal animations of one part each.
        addLayout("VARAN4", layoutOf(4, same(4, {at("LEG", 0, 0)})));
        addLayout("BIRD_PAVLIN_2", layoutOf(4, same(4, {at("FEATHER", 0, 0)})));
        addLayout("BIRD_SOVA_3", layoutOf(4, same(4, {at("FEATHER", 0, 0)})));
    }

    /// A background: twelve tiles at their centres, two more static parts, the walkers.
    Json background(std::vector<Json> extra = {at("VARAN4", 150, 800), at("BIRD_PAVLIN_2", 100, 850)}) {
        std::vector<Json> parts = extra;
        parts.push_back(at("BUSH", 400, 500, {{"XS", 50}, {"R", 90}, {"A", 40}}));
        parts.push_back(at("STONE", 600, 900));
        for (int n = 1; n <= 12; ++n)
            parts.push_back(
                at("TEXTURE1__" + std::to_string(n), 128 + 256 * ((n - 1) % 3), 128 + 256 * ((n - 1) / 3)));
        return layoutOf(1, {parts}, {{"finish", 1}});
    }

    std::shared_ptr<AllBg> shown(const std::string& key) {
        auto bg = onStage(std::make_shared<AllBg>(key));
        loopFrames(1);
        return bg;
    }

    static std::shared_ptr<BaseAnimal> animalOf(const std::shared_ptr<vexel::DisplayNode>& walker) {
        auto holder = std::dynamic_pointer_cast<PartContainer>(walker);
        return holder ? std::dynamic_pointer_cast<BaseAnimal>(holder->object()) : nullptr;
    }

    void lowDevice() {
        DeviceInfo::platform().loadLowDevice = [] { return std::optional<bool>(true); };
        DeviceInfo::platform().onEachFrame = [](std::function<void(double)>) {
            return vexel::Subscription();
        };
        DeviceInfo::instance().checkDeviceForLow();
    }
};

TEST_F(AllBgTest, LayoutOriginFallsOnTheOwnersOrigin) {
    Config::my_dialog_scale = 1.25;
    addLayout("MAP_BG2", background());
    auto bg = shown("MAP_BG2");
    EXPECT_EQ(bg->x(), -384);
    EXPECT_EQ(bg->y(), -512);
    EXPECT_EQ(bg->dialog()->x(), 384);
    EXPECT_EQ(bg->dialog()->scaleX(), 1.25);
    EXPECT_FALSE(bg->dimLayer());
    auto stone = bg->staticLayer()->getChildByName("STONE");
    ASSERT_TRUE(stone);
    auto p = stone->localToGlobal({0, 0});
    EXPECT_DOUBLE_EQ(p.x, 600 * 1.25);
    EXPECT_DOUBLE_EQ(p.y, 900 * 1.25);
}

TEST_F(AllBgTest, StaticPartsGoIntoOneFlattenedLayerBehindTheWalkers) {
    addLayout("MAP_BG1", background());
    auto bg = shown("MAP_BG1");
    ASSERT_FALSE(bg->isPlaying());
    auto layer = bg->staticLayer();
    EXPECT_EQ(layer->name(), "staticLayer");
    EXPECT_TRUE(layer->isFlattened());
    EXPECT_EQ(bg->dialog()->getChildAt(0), layer);
    // Left in the inner container: the layer and the two walkers.
    EXPECT_EQ(bg->dialog()->numChildren(), 3);
    EXPECT_TRUE(bg->part("VARAN4"));
    EXPECT_TRUE(bg->part("BIRD_PAVLIN_2"));
    EXPECT_EQ(layer->numChildren(), 14);
    // Each part kept its place, size, turn and opacity, in the layout's stacking order.
    auto bush = layer->getChildByName("BUSH");
    ASSERT_TRUE(bush);
    EXPECT_EQ(bush->x(), 400);
    EXPECT_EQ(bush->scaleX(), 0.5);
    EXPECT_DOUBLE_EQ(bush->rotation(), XPMath::toRad(90));
    EXPECT_DOUBLE_EQ(bush->alpha(), 0.4);
    EXPECT_GT(layer->getChildIndex(bush.get()), layer->getChildIndex(layer->getChildByName("STONE").get()));
    EXPECT_EQ(layer->getChildAt(0)->name(), "TEXTURE1__12");
    // A later frame pass does not make the moved parts again.
    bg->seekAndStop(1);
    EXPECT_EQ(layer->numChildren(), 14);
    EXPECT_EQ(bg->dialog()->numChildren(), 3);
}

TEST_F(AllBgTest, GrassTilesShiftOnlyInTheFirstLocation) {
    struct Case {
        int location;
        double shift;
    };
    for (const auto& c : std::vector<Case>{{1, 128}, {2, 0}, {13, 0}}) {
        SCOPED_TRACE(c.location);
        // The level screen asks for the background of the player's last location.
        player(8).setLastLocaton(c.location);
        const std::string key = AllBg::keyFor(Config::iam->lastLocaton());
        EXPECT_EQ(key, "MAP_BG" + std::to_string(c.location));
        addLayout(key, background());
        auto bg = shown(key);
        EXPECT_EQ(bg->dialogKey, key);
        for (int n = 1; n <= 12; ++n) {
            auto tile = bg->staticLayer()->getChildByName("TEXTURE1__" + std::to_string(n));
            ASSERT_TRUE(tile);
            EXPECT_EQ(tile->x(), 128 + 256 * ((n - 1) % 3) - c.shift);
            EXPECT_EQ(tile->y(), 128 + 256 * ((n - 1) / 3) - c.shift);
        }
        bg->removeFromParent();
    }
}

TEST_F(AllBgTest, FirstLocationWithAMissingTileShiftsTheOthers) {
    Json layout = background();
    auto& list = layout["data"]["1"];
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->contains("TEXTURE1__5")) {
            list.erase(it);
            break;
        }
    addLayout("MAP_BG1", layout);
    auto bg = shown("MAP_BG1");
    EXPECT_FALSE(bg->staticLayer()->getChildByName("TEXTURE1__5"));
    EXPECT_EQ(bg->staticLayer()->getChildByName("TEXTURE1__6")->x(), 640 - 128);
}

TEST_F(AllBgTest, LowEndDeviceShowsTheStaticPartsOnly) {
    lowDevice();
    addLayout("MAP_BG1", background());
    auto bg = shown("MAP_BG1");
    EXPECT_FALSE(bg->part("VARAN4"));
    EXPECT_FALSE(bg->part("BIRD_PAVLIN_2"));
    EXPECT_EQ(bg->walkers(), nullptr);
    EXPECT_EQ(bg->staticLayer()->numChildren(), 14);
}

TEST_F(AllBgTest, OnlyTheLastBirdAddedWalks) {
    addLayout("MAP_BG3", background({at("VARAN4", 150, 800), at("BIRD_PAVLIN_2", 100, 850),
                                     at("BIRD_SOVA_3", 700, 300)}));
    auto bg = shown("MAP_BG3");
    // Entries are added in list order: the owl comes after the peacock.
    EXPECT_EQ(bg->birdName(), "BIRD_SOVA_3");
    ASSERT_TRUE(bg->walkers());
    EXPECT_EQ(bg->walkers()->bird(), bg->part("BIRD_SOVA_3"));
    EXPECT_EQ(bg->walkers()->leftPoint(), 700);
    EXPECT_FALSE(animalOf(bg->part("BIRD_SOVA_3"))->isPlaying());
    // The other bird stands where it was laid out and keeps moving.
    auto peacock = bg->part("BIRD_PAVLIN_2");
    ASSERT_TRUE(peacock);
    EXPECT_EQ(peacock->x(), 100);
    EXPECT_TRUE(animalOf(peacock)->isPlaying());
}

TEST_F(AllBgTest, WalkersCrossInTurnsAndComeBackTheOtherWay) {
    addLayout("MAP_BG1", background());
    auto bg = shown("MAP_BG1");
    auto* walkers = bg->walkers();
    ASSERT_TRUE(walkers);
    auto varan = bg->part("VARAN4");
    auto bird = bg->part("BIRD_PAVLIN_2");
    // Prepared: the lizard mirrored, both still, heights fitted (scale 1, design height).
    EXPECT_EQ(varan->scaleX(), -1);
    EXPECT_EQ(varan->y(), 800 - 50);
    EXPECT_EQ(bird->y(), 850 - 50);
    EXPECT_EQ(walkers->leftPoint(), 100);
    EXPECT_EQ(walkers->rightPoint(), 768 - 100);
    EXPECT_EQ(varan->x(), 150);  // still where it was laid out
    // Both show themselves while they wait.
    EXPECT_GT(animalOf(varan)->numChildren(), 0);
    EXPECT_GT(animalOf(bird)->numChildren(), 0);

    struct Step {
        double atSeconds;
        double varanX, birdX;
        bool varanMoving, birdMoving;
    };
    // One cycle: 20 s pause, 5.2 s lizard, 2 s gap, 5.3 s bird; then back again. Each hand-over
    // waits for the next display frame, so the times leave a few frames of room.
    const std::vector<Step> steps = {
        {19.9, 150, 100, false, false}, {20.3, -1, 100, true, false},  // -1: between the points
        {25.7, 668, 100, false, false}, {27.7, 668, -1, false, true}, {33.1, 668, 668, false, false},
        {52.4, 668, 668, false, false}, {53.0, -1, 668, true, false}, {58.5, 100, 668, false, false},
        {66.0, 100, 100, false, false},
    };
    double now = 0;
    for (const auto& s : steps) {
        SCOPED_TRACE(s.atSeconds);
        loopSeconds(s.atSeconds - now);
        now = s.atSeconds;
        auto check = [](double x, double expected) {
            if (expected < 0) {
                EXPECT_GT(x, 100);
                EXPECT_LT(x, 668);
            } else {
                EXPECT_NEAR(x, expected, 1e-6);
            }
        };
        check(varan->x(), s.varanX);
        check(bird->x(), s.birdX);
        EXPECT_EQ(animalOf(varan)->isPlaying(), s.varanMoving);
        EXPECT_EQ(animalOf(bird)->isPlaying(), s.birdMoving);
    }
    // Turned round after the first crossing, and back after the second.
    EXPECT_EQ(varan->scaleX(), -1);
    EXPECT_EQ(bird->scaleX(), 1);
}

TEST_F(AllBgTest, StageResizeDuringACrossingLeavesTheWalkerWhereItStands) {
    addLayout("MAP_BG1", background());
    auto bg = shown("MAP_BG1");
    loopSeconds(22);
    auto varan = bg->part("VARAN4");
    const double x = varan->x();
    ASSERT_GT(x, 100);
    VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::STAGE_RESIZED);
    EXPECT_EQ(bg->walkers(), nullptr);
    loopSeconds(60);
    EXPECT_EQ(varan->x(), x);
    EXPECT_TRUE(animalOf(varan)->isPlaying());  // still walking on the spot
    EXPECT_EQ(bg->part("BIRD_PAVLIN_2")->x(), 100);
}

TEST_F(AllBgTest, DestroyedBackgroundLeavesNothingBehind) {
    const int64_t before = vexel::DisplayNode::liveCount();
    addLayout("MAP_BG1", background());
    {
        auto bg = shown("MAP_BG1");
        loopSeconds(21);  // mid-crossing
        bg->removeFromParent();
        EXPECT_TRUE(bg->isDestroyed());
        EXPECT_FALSE(bg->staticLayer());
        EXPECT_EQ(bg->walkers(), nullptr);
    }
    EXPECT_EQ(vexel::Animator::shared().size(), 0);
    loopSeconds(40);
    EXPECT_EQ(vexel::DisplayNode::liveCount(), before);
    EXPECT_TRUE(BaseConstructor::dialogsList().empty());
}

}  // namespace
}  // namespace nestora::test
