/*
 * Tests a road point on the map: the state it takes from the player's progress, the parts it
 * builds, its touches, and the stars it plays after a win. The fixture supplies layouts whose
 * frame labels drive the point and its star animation, and counts the stars-complete events on the
 * bus. Progress has to be set before setMapDot(), which derives the state from it. The last test
 * leaves the point out and checks the floating of one star directly on the shared animator.
 */
#include <gtest/gtest.h>

#include "game/events/EngineEvents.h"
#include "game/figures/Userlevels.h"
#include "game/gui/map/elements/RoadPoint.h"
#include "game/gui/map/elements/StarAnimation.h"
#include "game/gui/map/elements/StarsAnimation.h"
#include "game/gui/utils/WindowMonitor.h"
#include "tests/game/map/MapFixture.h"
#include "vexel/display/TextLabel.h"

namespace nestora::test {
namespace {

class RoadPointTest : public MapFixture {
protected:
    void SetUp() override {
        MapFixture::SetUp();
        for (const char* name :
             {"GREEN_CANDY", "YELLOW_CANDY", "GOLDEN_CANDY", "BASE_YELLOW_CANDY", "BASE_GOLDEN_CANDY",
              "BASE_GREEN_CANDY", "GREY_CANDY", "BASE_CANDY_GREY", "STAR_CANDY"})
            pictures[name] = "gui";
        const std::vector<Json> parts = {at("TEXT_CANDY_LEVEL"),  at("STARS_ANIMATION", 0, -50),
                                         at("GOLDEN_CANDY"),      at("GREEN_CANDY"),
                                         at("YELLOW_CANDY"),      at("GREY_CANDY"),
                                         at("BASE_GOLDEN_CANDY"), at("BASE_YELLOW_CANDY"),
                                         at("BASE_GREEN_CANDY"),  at("BASE_CANDY_GREY")};
        // The parts are the same on all 14 frames, so only the labels matter to the playback;
        // stars_completed sits on the last frame.
        addLayout(
            "ROAD_POINT",
            layoutOf(
                14, same(14, parts),
                {{"pause", 2}, {"new_level_animation", 3}, {"new_level_stop", 10}, {"stars_completed", 14}}));
        const std::vector<Json> stars = {at("STAR_CANDY__3", -30), at("STAR_CANDY__4"),
                                         at("STAR_CANDY__5", 30)};
        // Three runs of six frames, one for each number of stars: 1 to 6, 7 to 12 and 13 to 18,
        // each closed by its stop label.
        addLayout("STARS_ANIMATION", layoutOf(18, same(18, stars),
                                              {{"stars1", 1},
                                               {"stars1_stop", 6},
                                               {"stars2", 7},
                                               {"stars2_stop", 12},
                                               {"stars3", 13},
                                               {"stars3_stop", 18}}));
        ScreenSources::get().elementsCreatorGet = [](const std::string& name,
                                                     const std::string&) -> ScreenSources::NodePtr {
            if (name == "STARS_ANIMATION") return std::make_shared<StarsAnimation>();
            return nullptr;
        };
        starsDone_ = VexelGlobalEventDispatcher::instance().addEventListener(
            EngineEvents::ANIMAION_STARS_COMPLETE, [this](const GameEvent&) { ++starsComplete; });
    }
    void TearDown() override {
        starsDone_.reset();
        MapFixture::TearDown();
    }

public:
    // All levels of one call get the same number of stars. That number matters to the star tests,
    // where 2 stars and 0 stars finish at different times.
    void won(std::initializer_list<std::pair<int, int>> levels, int stars = 2) {
        Json records = Json::array();
        for (auto [location, level] : levels)
            records.push_back({{"loc", location},
                               {"level", level},
                               {"score", 100},
                               {"star", stars},
                               {"savepets", 0},
                               {"smart", 0},
                               {"repeat", 0}});
        Userlevels::setLevels(records);
    }
    void standAt(int location, int level) {
        player().setLoc(location);
        player().setLevel(level);
    }

protected:
    std::shared_ptr<RoadPoint> point(int location, int level, const std::string& colour = "GREEN") {
        auto p = onStage(std::make_shared<RoadPoint>());
        p->setMapDot(location, level, colour, true);
        // Twenty frames let the point play past its opening frames. A test that needs to look
        // earlier builds its point itself instead of calling this.
        frame(20);
        return p;
    }

    int starsComplete = 0;
    vexel::Subscription starsDone_;
};

TEST_F(RoadPointTest, TheStateFollowsThePlayersProgress) {
    struct Case {
        const char* what;
        std::function<void(RoadPointTest&)> given;
        int location, level, state;
    };
    // The cases run in order on one player, and a case with an empty function keeps the progress
    // of the one before. Moving or removing a case therefore changes the ones after it.
    const Case cases[] = {
        {"new game, current", [](RoadPointTest&) {}, 1, 1, RoadPoint::CAN_PLAY},
        {"new game, next", [](RoadPointTest&) {}, 1, 2, RoadPoint::LOCK},
        {"won 4, just won",
         [](RoadPointTest& t) {
             // Level 4 is the newest win and was just won, so it is PASSED; level 3 below it is
             // LONG and level 5 is open. A replay or a loss afterwards turns 4 into LONG as well.
             t.won({{1, 1}, {1, 2}, {1, 3}, {1, 4}});
             t.standAt(1, 5);
             t.player().lastLevelwasWon = true;
         },
         1, 4, RoadPoint::PASSED},
        {"won 4, below", [](RoadPointTest&) {}, 1, 3, RoadPoint::LONG},
        {"won 4, opened", [](RoadPointTest&) {}, 1, 5, RoadPoint::CAN_PLAY},
        {"won 4, replayed", [](RoadPointTest& t) { t.player().isAnotherLvl = true; }, 1, 4, RoadPoint::LONG},
        {"won 4, then lost",
         [](RoadPointTest& t) {
             t.player().isAnotherLvl = false;
             t.player().lastLevelwasWon = false;
         },
         1, 4, RoadPoint::LONG},
        {"won 15, next location open",
         [](RoadPointTest& t) {
             t.won({{1, 14}, {1, 15}});
             t.standAt(2, 1);
             t.player().lastLevelwasWon = true;
         },
         1, 15, RoadPoint::PASSED},
        {"won 15, next location locked",
         [](RoadPointTest& t) {
             // The win of level 15 carries over from the case before; only the position and the
             // lock change, and they turn PASSED into NEW_LOCATION.
             t.standAt(1, 15);
             t.player().isLockedOnLocation = true;
         },
         1, 15, RoadPoint::NEW_LOCATION},
        {"won 15, the one before", [](RoadPointTest&) {}, 1, 14, RoadPoint::LONG},
        {"the game's last level",
         [](RoadPointTest& t) {
             // The lock has to be taken off again, or it would still be set for the player at
             // location 13.
             t.player().isLockedOnLocation = false;
             t.won({{13, 14}, {13, 15}});
             t.standAt(13, 15);
             t.player().lastLevelwasWon = true;
         },
         13, 15, RoadPoint::PASSED},
        {"the game's last level, the one before", [](RoadPointTest&) {}, 13, 14, RoadPoint::LONG},
    };
    for (const Case& c : cases) {
        c.given(*this);
        auto p = point(c.location, c.level);
        EXPECT_EQ(p->type(), c.state) << c.what;
        // A locked point is grey whatever colour it was given; the other states keep the GREEN
        // passed to setMapDot().
        EXPECT_EQ(p->levelColor(), c.state == RoadPoint::LOCK ? "GREY_CANDY" : "GREEN_CANDY") << c.what;
        p->removeFromParent(true);
    }
}

TEST_F(RoadPointTest, AGoldenPointBuildsItsYellowPartsToo) {
    auto p = point(1, 1, "GOLDEN");
    for (const char* name : {"GOLDEN_CANDY", "YELLOW_CANDY", "BASE_GOLDEN_CANDY", "BASE_YELLOW_CANDY"})
        EXPECT_TRUE(p->part(name)) << name;
    for (const char* name : {"GREEN_CANDY", "BASE_GREEN_CANDY"}) EXPECT_FALSE(p->part(name)) << name;
}

TEST_F(RoadPointTest, TheNumberIsTheGlobalLevel) {
    standAt(3, 7);
    auto p = point(3, 7);
    // With 15 levels to a location, location 3 level 7 is 2 * 15 + 7 = 37.
    EXPECT_EQ(textOf(*p, "TEXT_CANDY_LEVEL"), "37");
}

TEST_F(RoadPointTest, PhotoSidesFollowTheExceptionLists) {
    struct Case {
        int location, level, side, direction;
    };
    // The same level can differ by location: 7 lies on side -1 in location 1 but on side 1 in
    // location 11. Among these cases only 2/1 has direction -1.
    for (const Case& c : {Case{1, 7, -1, 1}, Case{11, 7, 1, 1}, Case{2, 1, -1, -1}, Case{1, 14, 1, 1},
                          Case{3, 14, 1, 1}, Case{3, 13, -1, 1}}) {
        const auto side = RoadPoint::photoSide(c.location, c.level);
        EXPECT_EQ(side.side, c.side) << c.location << "/" << c.level;
        EXPECT_EQ(side.direction, c.direction) << c.location << "/" << c.level;
    }
}

TEST_F(RoadPointTest, SixUnitsStayATapAndSevenDragTheMap) {
    int reachedMap = 0;
    auto holder = onStage(std::make_shared<vexel::DisplayGroup>());
    // The holder plays the map's role as parent of the point, so a touch counted here is one the
    // point let through. The listener is owned by the test and removed at the end, because it
    // refers to a local counter.
    holder->addEventListener(
        vexel::EventType::Touch, [&](vexel::Event&) { ++reachedMap; }, this);
    auto p = std::make_shared<RoadPoint>();
    holder->addChild(p);
    p->setPosition(300, 300);
    p->setMapDot(1, 1, "GREEN", true);
    frame(20);
    auto& touches = stage->touchProcessor();
    touches.touchBegan(1, 300, 300);
    // From 300 to 306 is six units, still a tap, which plays the button sound once. The second
    // touch goes to 307, and that seventh unit hands the touch to the parent and marks the point
    // as moved.
    touches.touchMoved(1, 306, 300);
    touches.touchEnded(1, 306, 300);
    EXPECT_EQ(reachedMap, 0) << "a small move over a point never reaches the map";
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "button1"), 1);
    touches.touchBegan(1, 300, 300);
    touches.touchMoved(1, 307, 300);
    EXPECT_EQ(reachedMap, 1);
    EXPECT_TRUE(p->moveHend);
    touches.touchEnded(1, 307, 300);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "button1"), 1) << "the drag is no tap";
    holder->removeListenersOwnedBy(this);
}

TEST_F(RoadPointTest, AJustWonPointSendsTheStarsEventOnceItsStarsFloat) {
    for (int stars : {2, 0}) {
        starsComplete = 0;
        won({{1, 1}}, stars);
        standAt(1, 2);
        player().lastLevelwasWon = true;
        // Built by hand because point() would run 20 frames at once and skip the moment after 8
        // frames that is checked below.
        auto p = onStage(std::make_shared<RoadPoint>());
        p->setMapDot(1, 1, "GREEN", true);
        ASSERT_EQ(p->type(), RoadPoint::PASSED);
        frame(8);
        if (stars == 2) {
            EXPECT_EQ(starsComplete, 0) << "the second star floats 0.4 s after the first";
            // With two stars the event waits for the second one, so it comes in these extra
            // frames. With no stars it has to be there after the first 8.
            frame(20);
        }
        EXPECT_EQ(starsComplete, 1) << stars << " stars";
        // Two more seconds show that the event is sent once and not again on a later pass of the
        // animation.
        frame(60);
        EXPECT_EQ(starsComplete, 1);
        p->removeFromParent(true);
    }
}

TEST_F(RoadPointTest, APointDestroyedWhileItsStarsWaitSendsNothing) {
    // Something on the window stack keeps the point's stars waiting, so the point can be removed
    // before they have played.
    WindowMonitor::addStack(std::make_shared<StarsAnimation>(), nullptr);
    won({{1, 1}}, 3);
    standAt(1, 2);
    player().lastLevelwasWon = true;
    auto p = point(1, 1);
    p->removeFromParent(true);
    // Emptying the stack ends the wait when the point is already gone. The frames and the 2000 ms
    // that follow give any leftover step time to show itself.
    WindowMonitor::removeAll();
    frame(30);
    vexel::Animator::shared().advanceTime(2000);
    EXPECT_EQ(starsComplete, 0);
}

TEST_F(RoadPointTest, AStarPausedMidLegFinishesItInTheTimeLeft) {
    auto star = onStage(std::make_shared<vexel::DisplayGroup>());
    auto floats = std::make_shared<StarAnimation>();
    floats->setAnimation(star);
    auto& animator = vexel::Animator::shared();
    // The animator counts in milliseconds. The first leg goes from y = 0 to 5 in 1300 ms, so 650
    // ms is half way, at 2.5.
    animator.advanceTime(650);
    EXPECT_NEAR(star->y(), 2.5, 0.01);
    floats->stop();
    animator.advanceTime(10);  // the next update pauses it
    const double pausedAt = star->y();
    animator.advanceTime(1000);
    EXPECT_EQ(star->y(), pausedAt);
    // The pause took hold at 660 ms, and timeLeft is in seconds: 1.3 - 0.66 = 0.64. The 1000 ms
    // spent paused must not reduce it.
    EXPECT_NEAR(floats->entries()[0].timeLeft, 1.3 - 0.66, 0.02);
    floats->start();
    // Exactly the time that was left, so the leg ends at 5 without starting over. The next 1300 ms
    // are one full leg down to -5.
    animator.advanceTime(640);
    EXPECT_NEAR(star->y(), 5, 0.01) << "the leg ends at first y + 5";
    animator.advanceTime(1300);
    EXPECT_NEAR(star->y(), -5, 0.01) << "then bobs to first y - 5";
    floats->destroy();
}

}  // namespace
}  // namespace nestora::test
