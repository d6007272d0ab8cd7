// The charging cloud: the charge table, the pet's factor, the full cloud, its stars and the
// controller's taps.

#include <gtest/gtest.h>

#include "game/events/EngineEvents.h"
#include "game/figures/User.h"
#include "game/gameplay/AmuletManager.h"
#include "game/gameplay/BoosterManager.h"
#include "game/gui/dialogs/elements/tucha/StarTuchaFood.h"
#include "game/gui/dialogs/elements/tucha/TuchaFunuy.h"
#include "game/gui/dialogs/elements/tucha/TuchaInActive.h"
#include "game/gui/dialogs/elements/tucha/TuchaMain.h"
#include "game/mobile/Config.h"
#include "game/tamagotchi/TamagotchiConfig.h"
#include "game/tamagotchi/TamagotchiModel.h"
#include "tests/game/gui/ScreenFixture.h"
#include "vexel/display/FrameClip.h"

namespace nestora::test {
namespace {

// The tests charge a cloud by sending ADD_POINTS_TO_USER on the global bus and read the reaction
// from sent. Percentages and the "angry" mark go into the same vector, so a comparison also checks
// their order.
class CloudChargeTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        Config::iam = std::make_shared<User>();
        // The stars are added to this stage, which is why the tests can count them among its
        // children.
        Config::vexelStage = stage;
        pictures["TUCHA_RAINBOW"] = "game";
        // 20 frames for 100 percent make one frame per 5 percent; the currentFrame check in the
        // table test depends on this number.
        clipFrames["TUCHA_RAINBOW"] = 20;
        pictures["BUBBLE_FX15_BODY"] = "game";
        clipFrames["BUBBLE_FX15_BODY"] = 4;
        pictures["TUCHA_FUNNY_BODY"] = "game";
        addLayout("TUCHA_FUNNY", layoutOf(4, same(4, {at("TUCHA_FUNNY_BODY"), at("TUCHA_RAINBOW", 0, -20)})));
        percents_ = VexelGlobalEventDispatcher::instance().addEventListener(
            EngineEvents::SET_PRACENT, [this](const GameEvent& e) { sent.push_back(e.data.data["text"]); });
        angry_ = VexelGlobalEventDispatcher::instance().addEventListener(
            EngineEvents::SHOW_ANGRY_CLOUD, [this](const GameEvent&) { sent.push_back("angry"); });
    }
    // The two listeners capture the fixture and are dropped first, so that nothing sent during the
    // rest of the teardown reaches them. The global stage and player are released as well, so they
    // do not leak into the next test.
    void TearDown() override {
        percents_.reset();
        angry_.reset();
        Config::vexelStage.reset();
        Config::iam.reset();
        ScreenFixture::TearDown();
    }
    std::shared_ptr<TuchaFunuy> cloud() {
        auto c = onStage(std::make_shared<TuchaFunuy>());
        frame(2);
        return c;
    }
    // Sends one removal. The charge depends on count alone, while withPlaces sets how many block
    // entries carry a stage position and can send stars. The two need not agree: removal(5)
    // charges for five blocks with an empty block list.
    static void removal(int count, int withPlaces = 0) {
        Json blocks = Json::array();
        for (int i = 0; i < withPlaces; ++i)
            blocks.push_back({{"stageCoordinates", {{"x", 100 + i}, {"y", 600}}}});
        VexelGlobalEventDispatcher::instance().dispatchEventWith(
            EngineEvents::ADD_POINTS_TO_USER, false,
            Json{{"points", 10}, {"blocksCount", count}, {"blocks", blocks}});
    }
    std::vector<Json> sent;
    vexel::Subscription percents_;
    vexel::Subscription angry_;
};

TEST_F(CloudChargeTest, OneRemovalChargesByTheTableAndFourteenFillsTheCloud) {
    // Counts above 14 give the same as 14, so 40 blocks also yield 100. Zero and one block yield
    // 0.
    const std::vector<std::pair<int, Json>> cases = {{0, 0},   {1, 0},    {2, 2},   {5, 11},
                                                     {13, 90}, {14, 100}, {40, 100}};
    for (const auto& [blocks, percent] : cases) {
        SCOPED_TRACE(blocks);
        auto c = cloud();
        // Drops whatever was sent while the cloud was being set up, so that front() is the answer
        // to this removal.
        sent.clear();
        removal(blocks);
        // Holds for the zero cases too: a charge of 0 is still announced.
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.front(), percent);
        if (percent == 100) {
            // The full percentage is announced first and the angry cloud second. By then the cloud
            // has already gone back to 0 and switched itself off, so the 100 can be seen only in
            // the events.
            EXPECT_EQ(sent, (std::vector<Json>{100, "angry"}));
            EXPECT_EQ(c->percent(), 0);
            EXPECT_FALSE(c->isActive());
        } else {
            EXPECT_EQ(c->percent(), percent);
            // Whole-number division: 2 percent is frame 0, 11 percent frame 2 and 90 percent frame
            // 18.
            EXPECT_EQ(c->rainbow()->currentFrame(), percent.get<int>() / 5);
        }
        // The old cloud has to go before the next case, or both would answer the same removal.
        c->removeFromParent(true);
    }
}

TEST_F(CloudChargeTest, TheExcessOverAHundredIsLostAndTheFullCloudNoLongerCharges) {
    auto c = cloud();
    c->setPercent(95);
    sent.clear();
    removal(4, 2);
    // Four blocks are worth 7, and 95 + 7 = 102. The announced number is not capped at 100, but
    // the 2 above it are not carried into the next charge.
    EXPECT_EQ(sent, (std::vector<Json>{102, "angry"}));
    EXPECT_EQ(c->percent(), 0);
    // Stars of the filling removal may still be flying, so the later check compares with this
    // count and not with zero.
    const size_t stars = c->movingStars().size();
    sent.clear();
    removal(13, 3);
    EXPECT_TRUE(sent.empty()) << "no charge while charged";
    EXPECT_EQ(c->movingStars().size(), stars) << "and no stars";
    // Activated twice on purpose: if the second call subscribed again, the next removal would send
    // two percentages instead of one.
    c->activate();
    c->activate();
    removal(2);
    EXPECT_EQ(sent, std::vector<Json>{2}) << "charging again, once per removal";
}

TEST_F(CloudChargeTest, ThePetsFactorOfItsSpeciesIsTruncatedAndLostWhenItIsHungry) {
    // Five blocks are worth 11. PAVLIN gives 11 * 1.5 = 16.5, so 16; OWL gives 11 * 1.2 = 13.2, so
    // 13. A hunger of 29 is below the limit of 30 and switches the factor off, and an empty
    // species has none, so both stay at 11.
    TamagotchiConfig::setData({{"abilityTuchaFactor", {{"PAVLIN", 1.5}, {"OWL", 1.2}}}});
    struct Case {
        const char* species;
        double hunger;
        int32_t percent;
    } cases[] = {{"PAVLIN", 100, 16}, {"OWL", 100, 13}, {"PAVLIN", 29, 11}, {"", 100, 11}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.species) + " at " + std::to_string(c.hunger));
        // A new player for each case keeps the previous pet out. The reference to the pet below
        // stays valid because Config::iam holds this player until the next round.
        Config::iam = std::make_shared<User>();
        TamagotchiModel& pet = Config::iam->tamagotchiModel();
        pet.initPet({{{"pet_id", 3}, {"pet_species", c.species}, {"hunger", c.hunger}}});
        auto charging = cloud();
        removal(5);
        EXPECT_EQ(charging->percent(), c.percent) << "11 times the factor, whole part";
        // The switch depends on hunger alone: the pet without a species, at 100, has its abilities
        // enabled although it has no factor.
        EXPECT_EQ(pet.abilitiesEnabled(), c.hunger >= 30) << "the cloud re-evaluates the switch";
        charging->removeFromParent(true);
    }
}

TEST_F(CloudChargeTest, EveryPlacedBlockSendsOneOrTwoStarsThatArriveAndGo) {
    auto c = cloud();
    removal(1, 1);
    EXPECT_EQ(sent, std::vector<Json>{0}) << "a single block charges nothing but is announced";
    // The number of stars for a block varies between one and two, so the test checks bounds and
    // not an exact count.
    const size_t one = c->movingStars().size();
    EXPECT_GE(one, 1u);
    EXPECT_LE(one, 2u);
    // Two entries, but only the second has a place. It may add two stars at most, which gives the
    // limit of one + 2 below.
    VexelGlobalEventDispatcher::instance().dispatchEventWith(
        EngineEvents::ADD_POINTS_TO_USER, false,
        Json{{"blocksCount", 3},
             {"blocks", {Json::object(), {{"stageCoordinates", {{"x", 5}, {"y", 700}}}}}}});
    EXPECT_LE(c->movingStars().size(), one + 2) << "an entry without a place has no star";
    // The cloud itself is one child, so anything above 1 is a star.
    EXPECT_GT(stage->numChildren(), 1);
    frame(100);  // 3.3 s: longer than the slowest star takes
    EXPECT_TRUE(c->movingStars().empty());
    EXPECT_EQ(stage->numChildren(), 1) << "arrived stars leave the stage";
    const int32_t before = c->percent();
    sent.clear();
    // The first event has no data at all, the second has a count but no block list. A count alone
    // is not enough to charge, whereas an empty list is, as removal(5) shows.
    VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::ADD_POINTS_TO_USER);
    VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::ADD_POINTS_TO_USER, false,
                                                             Json{{"blocksCount", 5}});
    EXPECT_EQ(c->percent(), before) << "a removal without its blocks is ignored";
    EXPECT_TRUE(sent.empty());
}

// The values follow a base speed of 2 up to 400 pixels and 2 * 400 / length beyond, times 0.8 +
// 0.4 * u. For 1600 pixels the base is 0.5, and u = 0 makes it 0.4; for 400 pixels u = 1 makes it
// 2.4. A length of 0 falls under the short case and gives 2.
TEST_F(CloudChargeTest, StarsTakeHalfASecondUpTo400PixelsAndLongerBeyond) {
    struct Case {
        double length;
        double u;
        double speed;
    };
    for (const auto& c : std::vector<Case>{
             {400, 0.5, 2}, {100, 0.5, 2}, {1600, 0.5, 0.5}, {0, 0.5, 2}, {1600, 0, 0.4}, {400, 1, 2.4}}) {
        EXPECT_NEAR(StarTuchaFood::speedFor(c.length, c.u), c.speed, 1e-9) << c.length << " " << c.u;
    }
    // Frames to arrive at the middle factor: 15 at speed 2, 60 at speed 0.5.
    for (const auto& [speed, frames] : std::vector<std::pair<double, int>>{{2, 15}, {0.5, 60}, {2.4, 13}}) {
        double done = 0;
        int n = 0;
        // The limit of 1000 ends the loop if the progress does not reach 1, so a mistake shows as
        // a wrong count and not as a hang.
        while (done < 1 && n < 1000) {
            // One step adds a thirtieth of the speed. At 2.4 that is 0.08, so 12 steps reach 0.96
            // and the 13th would pass 1, where it is capped.
            done = StarTuchaFood::advance(done, speed);
            ++n;
        }
        EXPECT_EQ(n, frames) << speed;
        EXPECT_EQ(done, 1.0) << "capped at the end";
    }
}

TEST_F(CloudChargeTest, ABlockAtTheMiddleTakesTheRightHandPath) {
    auto c = cloud();
    // The cloud stands exactly on the middle, so a block at the same x is the tie between the two
    // paths. The tie goes right; one pixel less goes left.
    c->setPosition(std::floor(Config::stageWidth / 2), 90);  // where the border puts it
    const double middle = std::floor(Config::stageWidth / 2);
    for (const auto& [x, right] : std::vector<std::pair<double, bool>>{
             {middle, true}, {middle - 1, false}, {700, true}, {20, false}}) {
        SCOPED_TRACE(x);
        // The star is built directly, without an event. Its control points and speed vary within
        // limits, hence the ranges below.
        StarTuchaFood star(*c, {x, 600});
        const vexel::Rect& r = star.curveRect();
        // The curve's rectangle starts at the cloud on the right-hand path and ends there on the left.
        if (right)
            EXPECT_DOUBLE_EQ(r.x, star.end().x);
        else
            EXPECT_NEAR(r.x + r.width, star.end().x, 1e-9);
        // The edge away from the cloud: the right one for a block on the right, the left one
        // otherwise.
        const double edge = right ? r.x + r.width : r.x;
        EXPECT_DOUBLE_EQ(star.firstControl().x, edge) << "both control points on the block's side";
        EXPECT_DOUBLE_EQ(star.secondControl().x, edge);
        EXPECT_LE(std::fabs(r.width), 2 * 600 + 1e-9);
        // The block is at y 600, so the first control point lies between 360 and 480 and the
        // second between 120 and 240. The first is nearer to the block, the second nearer to the
        // cloud.
        EXPECT_GE(star.firstControl().y, 0.6 * 600 - 1e-9);
        EXPECT_LE(star.firstControl().y, 0.8 * 600 + 1e-9);
        EXPECT_LE(star.secondControl().y, 0.4 * 600 + 1e-9);
        EXPECT_GE(star.secondControl().y, 0.2 * 600 - 1e-9);
        EXPECT_NEAR(star.pointAt(1).x, star.end().x, 1e-9);
        // A factor of 0.5 multiplies the base speed by exactly 1, so the star's own speed must lie
        // within 0.8 to 1.2 times this value.
        const double base = StarTuchaFood::speedFor(star.curveLength(), 0.5);
        EXPECT_GE(star.speed(), base * 0.8 - 1e-9);
        EXPECT_LE(star.speed(), base * 1.2 + 1e-9);
        EXPECT_TRUE(star.star()->stage()) << "on top of the stage";
    }
}

class CloudControllerTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        Config::iam = std::make_shared<User>();
        // Each look rests on a frame of its own, 1 for charging and 2 for charged, so a change of
        // look needs hardly any playing time.
        addLayout("TUCHA_INACTIVE", layoutOf(2, same(2, {at("TEXT_TUCHA")}), {{"pause1", 1}, {"pause2", 2}}));
    }
};

TEST_F(CloudControllerTest, LooksSwitchTouchabilityAndTheControllerLeavesNothingBehind) {
    auto widget = onStage(std::make_shared<TuchaInActive>());
    frame(2);
    auto controller = std::make_shared<TuchaMain>(widget);
    // The controller publishes the widget through a static weak pointer as soon as it is
    // constructed.
    EXPECT_EQ(TuchaMain::tuchka.lock(), widget);
    VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::SHOW_ANGRY_CLOUD);
    EXPECT_TRUE(widget->touchable());
    EXPECT_FALSE(widget->isCharging());
    // The flag is static and would affect later tests, so it is put back right after the tap. The
    // check between is an EXPECT, which lets the test go on to that line even when it fails.
    AmuletManager::lockAmuletVisibility = true;
    tap(widget->x(), widget->y() + 40);
    EXPECT_FALSE(BoosterManager::savedBooster()) << "no rocket while the field scrolls";
    AmuletManager::lockAmuletVisibility = false;
    VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::TOGGLE_CLOUD_VISIBLE, false,
                                                             Json{{"show", false}, {"action", "init"}});
    EXPECT_FALSE(widget->visible());
    // Visibility follows "show" and not the word in "action": with "hide" and show true the widget
    // still appears.
    VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::TOGGLE_CLOUD_VISIBLE, false,
                                                             Json{{"show", true}, {"action", "hide"}});
    EXPECT_TRUE(widget->visible());
    VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::SHOW_FUNNY_CLOUD);
    EXPECT_FALSE(widget->touchable());
    EXPECT_TRUE(widget->isCharging());
    // An ordinary method called by name; the controller object itself lives on. The test still
    // holds the widget too, so the empty tuchka below means that the pointer was cleared and not
    // that the widget died.
    controller->destructor();
    EXPECT_FALSE(TuchaMain::tuchka.lock());
    // The widget is in the charging look and not touchable. A listener still in place would make
    // it touchable again.
    VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::SHOW_ANGRY_CLOUD);
    EXPECT_FALSE(widget->touchable()) << "no longer listening";
}

}  // namespace
}  // namespace nestora::test
