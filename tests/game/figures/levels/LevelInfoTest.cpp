/*
 * Checks the rules shared by the level kinds: reading a JSON record into a rule object, star and
 * win thresholds, field heights, special blocks and the rocket. LevelInfo::create picks the kind
 * from "type", and the object then listens to global engine events, which the tests send to change
 * its points or rocket state. Calling destroy takes it off the dispatcher again, and must work
 * when repeated.
 */
#include <gtest/gtest.h>

#include "game/events/EngineEvents.h"
#include "game/figures/levels/BlueLevel.h"
#include "game/figures/levels/GreenLevel.h"
#include "tests/game/figures/ProfileFixture.h"

namespace nestora::test {
namespace {

// Records are written as JSON text so that missing keys, nulls and wrong value kinds can be shown
// exactly. The result may be null, since create refuses unknown types.
class LevelInfoTest : public ProfileFixture {
protected:
    std::shared_ptr<LevelInfo> make(const char* json) {
        return LevelInfo::create(nlohmann::json::parse(json));
    }
};

// Thresholds run from three stars down to one and are inclusive: with 3000, 2000 and 1000, 999
// points give no star and 1000 give the first. The base win needs one star, and points far beyond
// the top threshold still give three.
TEST_F(LevelInfoTest, StarsAndTheBaseWinFollowTheThresholds) {
    auto level = make(R"({"type":"pink","starPoints":[3000,2000,1000]})");
    struct Case {
        int32_t points, stars;
        bool win;
    } cases[] = {{0, 0, false},   {999, 0, false}, {1000, 1, true}, {1999, 1, true},
                 {2000, 2, true}, {2999, 2, true}, {3000, 3, true}, {90000, 3, true}};
    for (const auto& c : cases) {
        level->realPoints = c.points;
        EXPECT_EQ(level->getStarsCount(), c.stars) << c.points;
        EXPECT_EQ(level->isWin(), c.win) << c.points;
    }
}

// A win needs the complete set of three thresholds, however many points there are. Counting stars
// is more lenient: against 300 and 200, 250 points pass one threshold and give one star.
TEST_F(LevelInfoTest, FewerThanThreeThresholdsNeverWin) {
    for (const char* json : {R"({"type":"pink","starPoints":[300,200]})", R"({"type":"pink"})"}) {
        auto level = make(json);
        level->realPoints = 100000;
        EXPECT_FALSE(level->isWin()) << json;
    }
    auto two = make(R"({"type":"pink","starPoints":[300,200]})");
    two->realPoints = 250;
    EXPECT_EQ(two->getStarsCount(), 1);
}

// Blue and yellow fields have a maximum that also serves as the default: 9 rows for blue, 8 for
// yellow. A height of 0 or above the maximum becomes that maximum, and smaller heights are kept.
// Green, pink and golden keep the given value, even 0. A 9-row field is not big, while 12 and 14
// rows are.
TEST_F(LevelInfoTest, HeightRulesPerKind) {
    struct Case {
        const char* type;
        int32_t height, rows;
        bool big;
    } cases[] = {{"blue", 0, 9, false},   {"blue", 12, 9, false},  {"blue", 6, 6, false},
                 {"yellow", 0, 8, false}, {"yellow", 9, 8, false}, {"yellow", 5, 5, false},
                 {"green", 12, 12, true}, {"green", 9, 9, false},  {"pink", 0, 0, false},
                 {"golden", 14, 14, true}};
    for (const auto& c : cases) {
        auto level = LevelInfo::create({{"type", c.type}, {"height", c.height}});
        ASSERT_TRUE(level) << c.type;
        EXPECT_EQ(level->height, c.rows) << c.type << " " << c.height;
        EXPECT_EQ(level->realHeight, c.rows);
        EXPECT_EQ(level->isBigLevel(), c.big) << c.type << " " << c.height;
    }
}

// Null is the answer for no record, an unknown type and a record without a type, so a caller of
// create has to test the result before using it.
TEST_F(LevelInfoTest, UnknownTypeOrMissingRecordGivesNoRuleObject) {
    EXPECT_EQ(LevelInfo::create(nullptr), nullptr);
    EXPECT_EQ(make(R"({"type":"purple"})"), nullptr);
    EXPECT_EQ(make(R"({"height":9})"), nullptr);
}

// Presence of the key decides, not its value: false still switches special blocks on. Golden
// levels ignore these settings altogether, even when the record gives values for them.
TEST_F(LevelInfoTest, SpecialBlocksTurnOnByThePresenceOfTheKey) {
    auto on = make(R"({"type":"blue","useSpecialBlock":false,"randomBlock":[
        {"data":null,"chance":10},{"chance":10},{"data":{"type":"bomb"},"chance":5}]})");
    EXPECT_TRUE(on->useSpecialBlock);
    ASSERT_TRUE(on->randomBlock);
    // Three entries go in and two come out. The size has to be right before the first element is
    // read.
    ASSERT_EQ(on->randomBlock->size(), 2u);
    // A weight without a block record would leave a hole: a plain stone of the level, same weight.
    EXPECT_EQ((*on->randomBlock)[0],
              (nlohmann::json{{"chance", 10}, {"data", {{"type", "stone"}, {"color", "RED"}}}}));
    // With no percentage in the record the field holds -1, and the special-block check still
    // passes on the blue level.
    EXPECT_EQ(on->pracentSpecialBlock, -1);
    EXPECT_TRUE(on->validCalculateSpecialBlock());
    auto off = make(R"({"type":"blue"})");
    EXPECT_FALSE(off->useSpecialBlock);
    EXPECT_FALSE(off->randomBlock);
    EXPECT_FALSE(off->validCalculateSpecialBlock());
    // The weight, the percentage 40 and the switch are each given here, so the defaults below show
    // that the kind overrules the record.
    auto golden = make(
        R"({"type":"golden","useSpecialBlock":1,"pracentSpecialBlock":40,"randomBlock":[{"chance":1}]})");
    EXPECT_FALSE(golden->useSpecialBlock);
    EXPECT_EQ(golden->pracentSpecialBlock, -1);
    EXPECT_FALSE(golden->randomBlock);
}

// Colours are stored in upper case whatever the record used, while booster names are matched as
// written. An empty booster list offers nothing.
TEST_F(LevelInfoTest, ColoursBoostersAndTheMapLevel) {
    auto level = make(
        R"({"type":"green","colors":["red","Blue"],"boosters":["pick"],"loc":2,"location":5,"level":3})");
    EXPECT_EQ(level->colors, (std::vector<std::string>{"RED", "BLUE"}));
    // The map number comes from "loc", not "location": 15 + 3 gives 18, while location 5 would
    // have led to 63.
    EXPECT_EQ(level->mapLvl(), 18);
    EXPECT_TRUE(level->isBoosterAvailable("pick"));
    EXPECT_FALSE(level->isBoosterAvailable("ball"));
    EXPECT_FALSE(make(R"({"type":"green","boosters":[]})")->isBoosterAvailable("pick"));
}

// The cloud events go to each living rule object, so the three levels are created before the first
// one is sent. An angry cloud starts the rocket and a funny one stops it, but just where the
// record asks for one and the kind supports it; yellow refuses it despite hasRocket.
TEST_F(LevelInfoTest, RocketFollowsTheCloudOnlyOnLevelsThatHaveOne) {
    auto without = make(R"({"type":"blue"})");
    auto with = make(R"({"type":"blue","hasRocket":true})");
    auto yellow = make(R"({"type":"yellow","hasRocket":true})");
    send(EngineEvents::SHOW_ANGRY_CLOUD);
    EXPECT_FALSE(without->isRocketActive());
    EXPECT_TRUE(with->isRocketActive());
    EXPECT_FALSE(yellow->isRocketAvailable());
    send(EngineEvents::SHOW_FUNNY_CLOUD);
    EXPECT_FALSE(with->isRocketActive());
}

// Each points event is added to both totals and then passed on with its own amount, not the sum:
// 50 and 120 are shared separately while the totals reach 170.
TEST_F(LevelInfoTest, PointsAddUpAndAreSharedWithTheScoreBars) {
    auto level = make(R"({"type":"pink"})");
    record({EngineEvents::ADD_POINTS_TO_USER_SHARE});
    send(EngineEvents::ADD_POINTS_TO_USER, {{"points", 50}, {"blocksCount", 2}});
    send(EngineEvents::ADD_POINTS_TO_USER, {{"points", 120}, {"blocksCount", 4}});
    EXPECT_EQ(level->realPoints, 170);
    EXPECT_EQ(level->pointNOTnestling, 170);
    const auto shares = sent(EngineEvents::ADD_POINTS_TO_USER_SHARE);
    ASSERT_EQ(shares.size(), 2u);
    // The shared event renames the field from "points" to "point" and drops blocksCount, so the
    // whole object is compared.
    EXPECT_EQ(shares[0], (nlohmann::json{{"point", 50}}));
    EXPECT_EQ(shares[1], (nlohmann::json{{"point", 120}}));
}

// An object can be destroyed explicitly and again later, so the second call must find nothing left
// to release.
TEST_F(LevelInfoTest, DestroyTwiceRemovesEveryListenerAndDoesNoHarm) {
    auto level = make(R"({"type":"green","fieldData":[null],"starPoints":[3,2,1],"colors":["red"]})");
    level->destroy();
    level->destroy();
    EXPECT_FALSE(level->fieldData);
    EXPECT_FALSE(level->colors);
    // The dispatcher is global, so a listener left behind would keep hearing events of later
    // levels. Green is used because it also follows blocks that appear, are deleted or are lost.
    for (const auto& type :
         {EngineEvents::ADD_POINTS_TO_USER, EngineEvents::SHOW_ANGRY_CLOUD, EngineEvents::SHOW_FUNNY_CLOUD,
          EngineEvents::ADD_BLOCK, EngineEvents::DELETE_BLOCK, EngineEvents::LOST_BLOCK})
        EXPECT_FALSE(VexelGlobalEventDispatcher::instance().hasEventListener(type)) << type;
    const std::string log = Log::getInstanse().getLog();
    EXPECT_NE(log.find("CREATE LEVEL_INFO GreenLevel"), std::string::npos);
    // Searching from the front and from the back must reach the same position, meaning the second
    // destroy wrote no further line.
    EXPECT_EQ(log.find("DESTROY LEVEL_INFO"), log.rfind("DESTROY LEVEL_INFO"));
}

}  // namespace
}  // namespace nestora::test

namespace nestora::test {
namespace {

// Records come from outside, so a value of the wrong kind must count as absent instead of stopping
// the level from being created. This holds for each of the five kinds.
TEST_F(LevelInfoTest, RecordsWithValuesOfTheWrongKindMakeAPlainRuleObject) {
    for (const char* type : {"blue", "yellow", "pink", "green", "golden"}) {
        nlohmann::json record = nlohmann::json::parse(R"({"height":"x","steps":[1],"eggsCount":{"a":1},
            "starPoints":"high","boosters":7,"colors":["red",3,null],"randomBlock":{"a":1},"hasRocket":"yes",
            "blocksPercent":null,"loc":"two","level":2.9})");
        record["type"] = type;
        auto level = LevelInfo::create(record);
        ASSERT_TRUE(level) << type;
        EXPECT_FALSE(level->starPoints) << type;
        EXPECT_FALSE(level->boosters);
        // Unusable colours are dropped one by one, so the valid "red" survives beside 3 and null.
        EXPECT_EQ(level->colors, std::vector<std::string>{"RED"});
        EXPECT_FALSE(level->randomBlock);
        // A fractional number is still a number and is cut to its whole part, 2.9 to 2.
        EXPECT_EQ(level->level, 2);
        EXPECT_EQ(level->getStarsCount(), 0);
        EXPECT_FALSE(level->isWin());
        // Events get the same treatment: a block that is no record, a numeric type and textual
        // points must neither throw nor change the score.
        send(EngineEvents::LOST_BLOCK, {{"block", "not a record"}});
        send(EngineEvents::ADD_BLOCK, {{"type", 5}});
        send(EngineEvents::ADD_POINTS_TO_USER, {{"points", "many"}});
        EXPECT_EQ(level->realPoints, 0);
        // Destroying the object here keeps it from answering the events sent for the next kind.
        level->destroy();
    }
}

}  // namespace
}  // namespace nestora::test
