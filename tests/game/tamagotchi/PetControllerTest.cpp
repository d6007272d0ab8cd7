// The pet's behaviour on the virtual clock with a seeded cosmetic stream: walks, dances, chases
// of a touch, items fetched and used, sleep at home, and a controller taking over any state.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "game/tamagotchi/PetStates.h"
#include "game/tamagotchi/TamagotchiEvent.h"
#include "game/tamagotchi/items/PetFood.h"
#include "game/tamagotchi/items/PetHome.h"
#include "game/tamagotchi/items/PetToy.h"
#include "game/tamagotchi/pet/PetController.h"
#include "game/utils/EnterFramePlayer.h"
#include "tests/game/tamagotchi/PetFixture.h"
#include "vexel/display/Stage.h"
#include "vexel/events/EventType.h"

namespace nestora::test {
namespace {

using ::testing::ElementsAre;

// Drives a PetController frame by frame on a virtual clock and watches the state it writes into
// the model. Each frame moves the clock by this many milliseconds and then calls step(), so waits
// of minutes pass at once and limits can be checked to within a frame. Touches enter through the
// stage's touch processor, items through the model, and results are read back as states, positions
// and events. The model outlives the controller in several tests, which swap in a new controller
// to restart its timers or to see it take over a state.
constexpr int64_t kFrameMs = 33;
// The strip of ground the pet lives on; the pet starts at its centre (384, 750).
const vexel::Rect kBounds{0, 600, 768, 300};

class PetControllerTest : public PetFixture {
protected:
    void SetUp() override {
        PetFixture::SetUp();
        Config::stageWidth = 768;
        Config::stageHeight = 1024;
        stage = std::make_shared<vexel::Stage>(768, 1024);
        Config::vexelStage = stage;
        newPlayer();
        model = Config::iam->sharedTamagotchiModel();
        model->initPet(record());
        controller = std::make_unique<PetController>(model);
        // The bounds come before initPetPosition, which puts the pet in their middle: 768 / 2 =
        // 384 and 600 + 300 / 2 = 750.
        controller->setPetBounds(kBounds);
        controller->setPetScene(stage);
        controller->initPetPosition();
    }
    void TearDown() override {
        // The controller goes first, while the model and the stage it is attached to still exist.
        controller.reset();
        model.reset();
        if (stage) stage->removeChildren(0, -1, true);
        stage.reset();
        PetFixture::TearDown();
    }

    /// One frame of 33 ms.
    void frame() {
        // The clock moves before the step, so a timer that runs out during this frame is already
        // over when the controller looks at it.
        clock->advance(kFrameMs);
        controller->step();
    }
    /// Frames until the state is `state` (true) or `ms` have passed (false).
    bool framesUntil(const std::string& state, int64_t ms) {
        // The state is checked before the frame runs, so a state already reached costs no time and
        // the clock still shows the moment of the change. Time is counted in whole frames: a limit
        // of 3000 allows 91 frames, or 3003 ms.
        for (int64_t t = 0; t <= ms; t += kFrameMs) {
            if (model->state() == state) return true;
            frame();
        }
        return model->state() == state;
    }
    void framesFor(int64_t ms) {
        // The time is rounded up to whole frames: 1900 gives 58 frames or 1914 ms, and 200 gives 7
        // frames or 231 ms. The margins around the limits tested below rely on this.
        for (int64_t t = 0; t < ms; t += kFrameMs) frame();
    }
    vexel::Point pet() const { return {model->x(), model->y()}; }
    void touch(double x, double y) {
        // The first call presses finger 1 and later calls move it. It is never lifted, so a touch
        // stays in force through the following frames and loop passes until it is moved.
        if (!pressed)
            stage->touchProcessor().touchBegan(1, x, y);
        else
            stage->touchProcessor().touchMoved(1, x, y);
        pressed = true;
    }
    static double distance(vexel::Point a, vexel::Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

    std::shared_ptr<vexel::Stage> stage;
    std::shared_ptr<TamagotchiModel> model;
    std::unique_ptr<PetController> controller;
    bool pressed = false;
};

TEST_F(PetControllerTest, ALonePetStandsTenToFortyFiveSecondsThenWalksThreePixelsAFrameToASpotOfTheBounds) {
    std::set<int64_t> waits;
    for (int run = 0; run < 12; ++run) {
        SCOPED_TRACE(run);
        // The timers are cleared on each pass so that a new wait is drawn, instead of one left
        // from the pass before running on.
        controller->randomTimeReset();
        model->setState(PetStates::IDLE);
        const int64_t start = clock->nowMs();
        ASSERT_TRUE(framesUntil(PetStates::WALKING, 46'000));
        const int64_t waited = clock->nowMs() - start;
        EXPECT_GE(waited, 10'000);
        // The controller notices the end of a wait only on a frame, so the longest wait may be
        // seen up to one frame late.
        EXPECT_LE(waited, 45'000 + kFrameMs);
        waits.insert(waited / 1000);

        ASSERT_TRUE(controller->ptDestanation);
        const vexel::Point target = *controller->ptDestanation;
        EXPECT_GE(target.x, kBounds.x);
        EXPECT_LT(target.x, kBounds.x + kBounds.width);
        EXPECT_GE(target.y, kBounds.y);
        EXPECT_LT(target.y, kBounds.y + kBounds.height);
        EXPECT_EQ(model->lookDirection(), target.x > pet().x ? 1 : -1);
        while (model->state() == PetStates::WALKING) {
            const vexel::Point before = pet();
            // The remaining distance is taken before the frame, since the last step is shortened
            // to it: with 2 pixels left the pet moves 2 and not 3.
            const double left = distance(before, target);
            frame();
            const double moved = distance(before, pet());
            // The frame that ends the walk is left out of the step check, and the final distance
            // is checked after the loop instead.
            if (model->state() == PetStates::WALKING) {
                EXPECT_NEAR(moved, std::min(3.0, left), 1e-9) << "never more than 3, never past the spot";
            }
        }
        EXPECT_LT(distance(pet(), target), 1);
    }
    EXPECT_GT(waits.size(), 3u) << "the waits are drawn";
}

TEST_F(PetControllerTest, AnArrivalDancesAboutOneTimeInFourAndNeverWhenSad) {
    for (const bool sad : {false, true}) {
        SCOPED_TRACE(sad ? "sad" : "content");
        model->setHappiness(sad ? 20 : 100);
        int dances = 0;
        for (int i = 0; i < 400; ++i) {
            // With the destination under its feet the pet arrives on the very next frame, so each
            // pass is one draw of the choice between dancing and standing.
            controller->ptDestanation = pet();
            model->setState(PetStates::WALKING);
            frame();
            if (model->state() == PetStates::DANCING)
                ++dances;
            else
                EXPECT_EQ(model->state(), sad ? PetStates::IDLE_SAD : PetStates::IDLE);
        }
        if (sad) {
            EXPECT_EQ(dances, 0);
        } else {
            // A quarter of 400 draws is 100. The limits lie about four and a half standard
            // deviations away on either side, wide enough for chance and narrow enough to notice a
            // changed probability.
            EXPECT_GT(dances, 60);
            EXPECT_LT(dances, 140);
        }
    }
}

TEST_F(PetControllerTest, OnlyATouchFiftyToTwoHundredThirtyPixelsAwayIsChasedAfterTwoSeconds) {
    struct Case {
        double away;
        bool chased;
    } cases[] = {{40, false}, {100, true}, {240, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.away);
        // The finger is still down from the previous case, so timers, position and state are all
        // put back before it moves to the new distance.
        controller->randomTimeReset();
        controller->initPetPosition();
        model->setState(PetStates::IDLE);
        touch(384 + c.away, 750);
        frame();
        if (!c.chased) {
            // Three seconds is longer than the two-second pause before a chase but shorter than
            // the ten seconds after which a walk may begin, so standing still can only mean that
            // the touch was ignored.
            framesFor(3000);
            EXPECT_TRUE(PetStates::isIdle(model->state())) << model->state();
            continue;
        }
        EXPECT_EQ(model->state(), PetStates::PRE_FOLLOW_CURSOR);
        EXPECT_EQ(pet().x, 384) << "it waits";
        // The two runs come to 1914 and then 2145 ms, one on each side of the two-second pause.
        framesFor(1900);
        EXPECT_EQ(model->state(), PetStates::PRE_FOLLOW_CURSOR);
        framesFor(200);
        EXPECT_EQ(model->state(), PetStates::FOLLOW_CURSOR);
    }
}

TEST_F(PetControllerTest, ATouchThatMovedAwayDuringThePauseIsNotChased) {
    model->setState(PetStates::IDLE);
    touch(484, 750);
    frame();
    ASSERT_EQ(model->state(), PetStates::PRE_FOLLOW_CURSOR);
    // The distance is judged again when the pause ends. Ten pixels is under the lower limit of 50,
    // so the pet goes back to standing.
    touch(394, 750);  // 10 pixels away
    framesFor(2100);
    EXPECT_EQ(model->state(), PetStates::IDLE);
}

TEST_F(PetControllerTest, ReachingTheTouchDancesAndTouchesAreIgnoredForThirtySeconds) {
    model->setState(PetStates::IDLE);
    touch(484, 750);
    ASSERT_TRUE(framesUntil(PetStates::DANCING, 10'000));
    EXPECT_EQ(std::lround(pet().x), 484);
    const int64_t caught = clock->nowMs();
    // Whenever the pet stands, a touch lies 100 pixels beside it.
    int64_t nextChase = -1;
    while (clock->nowMs() - caught < 90'000 && nextChase < 0) {
        if (PetStates::isIdle(model->state()))
            touch(pet().x + 100 < 768 ? pet().x + 100 : pet().x - 100, pet().y);
        frame();
        if (model->state() == PetStates::PRE_FOLLOW_CURSOR) nextChase = clock->nowMs() - caught;
    }
    EXPECT_GE(nextChase, 30'000) << "the rest after a chase";
    EXPECT_LT(nextChase, 90'000);
}

TEST_F(PetControllerTest, ATouchOutsideTheBoundsIsFollowedThreeSecondsUnlessItComesBack) {
    for (const bool comesBack : {true, false}) {
        SCOPED_TRACE(comesBack ? "comes back" : "stays away");
        controller->randomTimeReset();
        controller->initPetPosition();
        model->setState(PetStates::IDLE);
        touch(484, 750);
        ASSERT_TRUE(framesUntil(PetStates::FOLLOW_CURSOR, 3000));
        // At y 500 the finger is above the ground, which starts at 600. The controller then has no
        // touch point, yet the chase goes on towards a place held inside the bounds.
        touch(484, 500);  // above the bounds
        frame();
        EXPECT_FALSE(controller->touchPoint());
        framesFor(2000);
        EXPECT_EQ(model->state(), PetStates::FOLLOW_CURSOR);
        EXPECT_GE(pet().y, kBounds.y) << "clamped into the bounds";
        if (comesBack) {
            touch(60, 880);
            // By now over four seconds have passed since the touch left the bounds, so a
            // three-second limit that had not been cancelled by the return would have ended the
            // chase.
            framesFor(2000);
            EXPECT_EQ(model->state(), PetStates::FOLLOW_CURSOR) << "the chase goes on";
        } else {
            // Together with the frames above this comes to 3168 ms outside the bounds, just over
            // the limit of three seconds.
            framesFor(1100);
            EXPECT_TRUE(PetStates::isIdle(model->state())) << model->state();
            // Giving up starts the same rest as catching the touch does: the timer exists but has
            // not run out.
            EXPECT_TRUE(controller->randomTimeIsSet("cursorHaveRest"));
            EXPECT_FALSE(controller->randomTimeIsCompete("cursorHaveRest"));
        }
    }
}

TEST_F(PetControllerTest, AChaseEndsAfterSixtySecondsWithoutArrival) {
    model->setState(PetStates::IDLE);
    touch(484, 750);
    ASSERT_TRUE(framesUntil(PetStates::FOLLOW_CURSOR, 3000));
    const int64_t began = clock->nowMs();
    // The touch jumps between the ends of the bounds every two seconds: never caught.
    while (clock->nowMs() - began < 59'900) {
        // The target swaps between x 740 and x 20 every two seconds, too far apart for the pet to
        // reach either in time. Arriving would end the chase early and hide the limit.
        touch(((clock->nowMs() - began) / 2000) % 2 ? 20 : 740, 750);
        frame();
        ASSERT_EQ(model->state(), PetStates::FOLLOW_CURSOR) << clock->nowMs() - began;
    }
    // The loop stops at 59928 ms, and seven more frames bring the chase to 60159 ms, past the
    // limit of sixty seconds.
    framesFor(200);
    EXPECT_TRUE(PetStates::isIdle(model->state())) << model->state();
}

TEST_F(PetControllerTest, ItemsPutDownDuringADanceAreFetchedInOrderAndEachUsedThenDanced) {
    UserBoosters::addBooster("11", 1);
    UserBoosters::addBooster("17", 1);
    model->setHunger(50);
    model->setHappiness(50);
    // The pet is already dancing when the items appear, so both have to wait in the queue. The
    // state is set before the listeners are added, which keeps this first dance out of the log.
    model->setState(PetStates::DANCING);
    std::vector<std::string> log;
    std::vector<vexel::Subscription> subs;
    // Removing the item from the model marks its use, so the log shows whether each item is used
    // before the dance that follows. The subscriptions are declared after the log they write to
    // and are therefore destroyed before it.
    subs.push_back(model->addEventListener(TamagotchiEvent::ITEM_REMOVED, [&](const GameEvent& e) {
        log.push_back("used " +
                      std::dynamic_pointer_cast<PetItemBase>(*e.data.ref<TamagotchiModel::Item>("item"))
                          ->boosterType());
    }));
    subs.push_back(model->addEventListener(TamagotchiEvent::CHANGE_STATE, [&](const GameEvent&) {
        if (model->state() == PetStates::DANCING) log.push_back("dance after " + model->lastUsedItemType);
    }));
    auto apple = std::make_shared<PetFood>("food_apple");
    apple->setPosition(100, 650);
    auto ball = std::make_shared<PetToy>("toy_ball");
    ball->setPosition(700, 850);
    model->addItem(apple);
    // The apple lies to the left of the pet and the ball to the right, and the queue follows the
    // order of adding rather than the distance.
    model->addItem(ball);
    EXPECT_EQ(controller->queuedItems(), 2u);

    int64_t secondDance = -1;
    for (int64_t t = 0; t < 120'000 && secondDance < 0; t += kFrameMs) {
        frame();
        if (log.size() == 4) secondDance = clock->nowMs();
    }
    ASSERT_THAT(log, ElementsAre("used food_apple", "dance after itemTypeFood", "used toy_ball",
                                 "dance after itemTypeToy"));
    // 50 less the decay of the seconds before each use, plus the item's points, held since.
    EXPECT_NEAR(model->hunger(), 70, 0.02);
    // The ball adds 40 to happiness, from 50 to 90, and the apple adds 20 to hunger.
    EXPECT_NEAR(model->happiness(), 90, 0.02);
    EXPECT_EQ(UserBoosters::getCountByName("food_apple"), 0);
    EXPECT_EQ(UserBoosters::getCountByName("toy_ball"), 0);
    EXPECT_TRUE(model->items().empty());
    // These frames last 4917 ms and the next ones bring the total to 5148 ms, so the five-second
    // end of the dance falls between the two checks.
    framesFor(4900);
    EXPECT_EQ(model->state(), PetStates::DANCING);
    framesFor(200);
    EXPECT_NE(model->state(), PetStates::DANCING) << "a dance of five seconds";
}

TEST_F(PetControllerTest, ADraggedItemIsFollowedToItsNewPlace) {
    UserBoosters::addBooster("11", 1);
    auto apple = std::make_shared<PetFood>("food_apple");
    apple->setPosition(700, 850);
    model->addItem(apple);
    frame();
    ASSERT_EQ(model->state(), PetStates::GET_ITEM);
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_EQ(model->lookDirection(), 1);
    // The same item object is moved, without being removed or added again, so the controller has
    // to read its position while walking and not only when the fetch begins.
    apple->setPosition(50, 620);
    frame();
    EXPECT_EQ(model->lookDirection(), -1) << "turned towards the new place";
    ASSERT_TRUE(framesUntil(PetStates::DANCING, 10'000));
    EXPECT_EQ(std::lround(pet().x), 50);
    EXPECT_EQ(std::lround(pet().y), 620);
}

TEST_F(PetControllerTest, AfterThreeHundredSecondsThePetSleepsAboveItsHomeAndWakesToWalk) {
    struct Case {
        const char* species;
        double raise;
    } cases[] = {{"OWL", 15}, {"PAVLIN", 25}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.species);
        model->petSpecies = c.species;
        model->removeAllItems();
        // A new controller starts with no timers, so the 300 seconds are counted from this case
        // and not from the one before. The old home is removed first, leaving only the one added
        // below.
        controller = std::make_unique<PetController>(model);
        controller->setPetBounds(kBounds);
        controller->initPetPosition();
        auto home = std::make_shared<PetHome>();
        home->setPosition(400, 800);
        model->addItem(home);
        model->setState(PetStates::IDLE);
        const int64_t opened = clock->nowMs();
        // The limit is well over 300 seconds because the pet keeps walking and standing in the
        // meantime, and turns to sleep only once it is free to choose.
        ASSERT_TRUE(framesUntil(PetStates::GO_TO_SLEEP, 400'000));
        EXPECT_GE(clock->nowMs() - opened, 300'000);
        ASSERT_TRUE(framesUntil(PetStates::SLEEP, 20'000));
        EXPECT_EQ(std::lround(pet().x), 400);
        // The sleeping place is raised above the home by an amount that depends on the species: y
        // 785 for OWL and 775 for PAVLIN with the home at 800.
        EXPECT_EQ(std::lround(pet().y), std::lround(800 - c.raise));
        const int64_t asleep = clock->nowMs();
        ASSERT_TRUE(framesUntil(PetStates::WALKING, 61'000));
        EXPECT_NEAR(static_cast<double>(clock->nowMs() - asleep), 60'000, 2 * kFrameMs);
        EXPECT_FALSE(controller->randomTimeIsSet("seekSleep"))
            << "the next 300 s start at the next idle choice";
    }
}

TEST_F(PetControllerTest, AnItemPutDownWakesTheSleepingPet) {
    UserBoosters::addBooster("15", 1);
    model->setState(PetStates::SLEEP);
    // Five seconds is far from the sixty that a sleep lasts, so the waking below is due to the
    // item and not to the timer.
    framesFor(5000);
    ASSERT_EQ(model->state(), PetStates::SLEEP);
    auto bubbles = std::make_shared<PetToy>("toy_bubbles");
    bubbles->setPosition(300, 700);
    model->addItem(bubbles);
    frame();
    EXPECT_EQ(model->state(), PetStates::GET_ITEM);
    // Both sleep timers are cleared on waking. A leftover one could end a later sleep early or
    // send the pet to bed too soon.
    EXPECT_FALSE(controller->randomTimeIsSet("stopSleeping"));
    EXPECT_FALSE(controller->randomTimeIsSet("seekSleep"));
}

TEST_F(PetControllerTest, ASadPetIgnoresTouchesButStillDancesAfterAnItem) {
    UserBoosters::addBooster("11", 1);
    model->setHappiness(20);
    model->setState(PetStates::IDLE_SAD);
    touch(484, 750);
    // Three seconds would be enough for the pause before a chase to start and finish if a sad pet
    // reacted to touches.
    framesFor(3000);
    EXPECT_EQ(model->state(), PetStates::IDLE_SAD);
    auto apple = std::make_shared<PetFood>("food_apple");
    apple->setPosition(300, 750);
    model->addItem(apple);
    // Unlike the arrival of a plain walk, where a sad pet never dances, the use of an item always
    // leads to the dance.
    EXPECT_TRUE(framesUntil(PetStates::DANCING, 10'000));
}

// Fetching, chasing and going to bed depend on a target that only the old controller knew, so a
// new one falls back to standing. Sleep needs no target and goes on, with a fresh timer to end it,
// which is why the check after the loop relies on SLEEP being the last case.
TEST_F(PetControllerTest, ANewControllerTakesOverTheStateTheModelHolds) {
    struct Case {
        std::string state;
        std::string after;  // after one frame
    } cases[] = {
        {PetStates::GET_ITEM, PetStates::IDLE},
        {PetStates::FOLLOW_CURSOR, PetStates::IDLE},
        {PetStates::GO_TO_SLEEP, PetStates::IDLE},
        {PetStates::SLEEP, PetStates::SLEEP},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        model->setState(c.state);
        controller = std::make_unique<PetController>(model);
        controller->setPetBounds(kBounds);
        frame();
        EXPECT_EQ(model->state(), c.after);
    }
    EXPECT_TRUE(controller->randomTimeIsSet("stopSleeping"));
    // A walk with no destination ends at once.
    model->setState(PetStates::WALKING);
    controller = std::make_unique<PetController>(model);
    frame();
    // Arrival chooses by chance between dancing and standing, so both outcomes are accepted.
    EXPECT_TRUE(model->state() == PetStates::DANCING || model->state() == PetStates::IDLE) << model->state();
}

TEST_F(PetControllerTest, TheControllerRunsOnTheFramesAndLetsGoOnDestroy) {
    // The frame player is set up before the controller is created, because the controller
    // registers its step there on construction.
    EnterFramePlayer::init();
    controller = std::make_unique<PetController>();
    EXPECT_EQ(controller->petModel()->petBounds(), (vexel::Rect{0, 0, 768, 1024}))
        << "an empty model of its own";
    // The test keeps its own pointer to the model, since destroy() makes the controller give up
    // its own and the model is needed afterwards.
    const auto own = controller->petModel();
    EXPECT_EQ(EnterFramePlayer::functionCount(), 1u);
    // A walk without a destination ends on the first step, which makes this state a probe: it
    // changes if the controller was stepped and stays if it was not.
    own->setState(PetStates::WALKING);
    EnterFramePlayer::onEnterFrame();
    EXPECT_NE(own->state(), PetStates::WALKING) << "stepped by the frame";
    controller->active = false;
    own->setState(PetStates::WALKING);
    EnterFramePlayer::onEnterFrame();
    EXPECT_EQ(own->state(), PetStates::WALKING) << "inactive";

    controller->setPetScene(stage);
    EXPECT_TRUE(stage->hasEventListener(vexel::EventType::Touch));
    controller->destroy();
    EXPECT_EQ(EnterFramePlayer::functionCount(), 0u);
    EXPECT_FALSE(stage->hasEventListener(vexel::EventType::Touch));
    EXPECT_FALSE(controller->petModel());
    // Items reach the queue through the model's events, so an item added after destroy() shows
    // whether the controller still listens.
    own->addItem(std::make_shared<PetFood>("food_apple"));
    EXPECT_EQ(controller->queuedItems(), 0u);
}

TEST_F(PetControllerTest, OnlyFoodsAndToysAreQueuedOrUsed) {
    auto home = std::make_shared<PetHome>();
    model->addItem(home);
    EXPECT_EQ(controller->queuedItems(), 0u);
    // The false result does not mean a refusal, because the count below still rises to 1.
    EXPECT_FALSE(controller->trowItemForPet(std::make_shared<PetFood>("food_cake")));
    EXPECT_EQ(controller->queuedItems(), 1u);
    // An item that is neither food nor toy is turned down with false, whereas a food whose name is
    // not in the catalogue throws.
    EXPECT_FALSE(controller->useItem(home));
    EXPECT_THROW(controller->useItem(std::make_shared<PetFood>("food_unknown")), std::runtime_error)
        << "a name the catalogue lacks fails in its lookup";
}

TEST_F(PetControllerTest, PointsAreClampedIntoTheBoundsEdgesIncluded) {
    // Each coordinate is clamped on its own: -5 becomes 0 and 2000 becomes 900, the bottom of the
    // ground. A point exactly on an edge is kept.
    EXPECT_EQ(controller->correctInBoundsPoint({-5, 2000}), (vexel::Point{0, 900}));
    EXPECT_EQ(controller->correctInBoundsPoint({768, 600}), (vexel::Point{768, 600}));
    EXPECT_EQ(pet(), (vexel::Point{384, 750}));
    touch(10, 899.5);
    EXPECT_TRUE(controller->touchPoint());
    // Touches use half-open bounds, unlike the clamping above: 899.5 counts as inside and 900 does
    // not, although 900 is a valid place for the pet to stand.
    touch(10, 900);
    EXPECT_FALSE(controller->touchPoint()) << "the bottom edge lies outside";
    EXPECT_EQ(controller->chasePoint(), (vexel::Point{10, 900})) << "the chase point wherever it lies";
}

}  // namespace
}  // namespace nestora::test
