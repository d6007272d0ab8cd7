// The maker's statistics client against the capture endpoint's "track.php": inert without a
// key, the kinds' variables, skipped arguments, the signature, and one request at a time.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/statistics/KroStatistics.h"
#include "game/statistics/StatLoader.h"
#include "tests/game/statistics/CaptureFixture.h"
#include "vexel/codec/Digest.h"

namespace nestora::test {
namespace {

class KroStatisticsTest : public CaptureFixture {
protected:
    void SetUp() override {
        CaptureFixture::SetUp();
        KroStatistics::settings().appKeys = {{"5301", "1a2b3c4d"}, {"7000", "ffffffff"}};
        KroStatistics::settings().secrets = {{"1a2b3c4d", "secret-of-21-letters!"}};
    }
    std::vector<nlohmann::json> queries(size_t n) {
        std::vector<nlohmann::json> out;
        for (const auto& r : records(n)) out.push_back(r["query"]);
        return out;
    }
};

TEST_F(KroStatisticsTest, WithoutInitNothingLeaves) {
    KroStatistics::trackMission("started", 17, -1);
    KroStatistics::trackCustom("x");
    KroStatistics::init("unknown-app");
    KroStatistics::trackPayment(10, 1, 3, false, "moves");
    settle();
    EXPECT_TRUE(endpoint.records().empty());
    EXPECT_NE(log().find("Not initialized. app_key is null"), std::string::npos);
    EXPECT_NE(log().find("[stat init]:: appId: unknown-app"), std::string::npos);
}

TEST_F(KroStatisticsTest, KindsCarryTheirVariablesAndSkipAbsentOrNegativeArguments) {
    KroStatistics::init("7000");  // a key without a secret: unsigned
    KroStatistics::setUserID("u1");
    KroStatistics::trackMission("started", 17, -1);
    KroStatistics::trackCustom(KroStatistics::CUSTOM_TUTOR_5_2_CLICKTUCHA);
    KroStatistics::trackCustom("plain");
    KroStatistics::trackRequest("u1", "u2");
    KroStatistics::trackUseBooster(5, "bomb", "-2");
    const auto q = queries(5);
    ASSERT_EQ(q.size(), 5u);
    EXPECT_EQ(q[0], (nlohmann::json{{"app_key", "ffffffff"},
                                    {"user_", "u1"},
                                    {"event_type", "started"},
                                    {"mission", "17"},
                                    {"event", "mission"}}));
    EXPECT_EQ(q[1], (nlohmann::json{{"app_key", "ffffffff"},
                                    {"user_", "u1"},
                                    {"type", "tutor"},
                                    {"add", "5_2_clicktucha"},
                                    {"sort", "180"},
                                    {"event", "custom"}}));
    EXPECT_EQ(q[2], (nlohmann::json{
                        {"app_key", "ffffffff"}, {"user_", "u1"}, {"type", "plain"}, {"event", "custom"}}));
    EXPECT_EQ(q[3],
              (nlohmann::json{
                  {"app_key", "ffffffff"}, {"user_from_", "u1"}, {"user_to_", "u2"}, {"event", "request"}}))
        << "a request carries no user_";
    EXPECT_FALSE(q[4].contains("replay")) << "a text that reads as a negative number is skipped";
}

TEST_F(KroStatisticsTest, SignatureIsTheMd5OfTheSortedValuesAndTheSecret) {
    KroStatistics::init("5301");
    KroStatistics::setUserID("u1");
    KroStatistics::trackMission("won", 3, 100);
    const auto q = queries(1).at(0);
    // Sorted names: app_key, complete, event, event_type, mission, user_.
    const std::string expected = vexel::md5Hex(std::string("1a2b3c4d") + "100" + "mission" + "won" + "3" +
                                               "u1" + "secret-of-21-letters!")
                                     .substr(0, 10);
    EXPECT_EQ(q["sig"], expected);
}

TEST_F(KroStatisticsTest, RequestsLeaveOneAtATimeInCallOrderEvenWhenOneFails) {
    KroStatistics::init("7000");
    KroStatistics::setUserID("u1");
    KroStatistics::trackMission("started", 1, -1);
    KroStatistics::trackMission("started", 2, -1);
    KroStatistics::trackMission("started", 3, -1);
    EXPECT_EQ(StatLoader::instance().waiting(), 3u);
    EXPECT_TRUE(http->hasPending());
    const auto q = queries(3);
    ASSERT_EQ(q.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(q[static_cast<size_t>(i)]["mission"], std::to_string(i + 1));
    EXPECT_EQ(StatLoader::instance().waiting(), 0u);
    EXPECT_NE(log().find("[stat] success: ok"), std::string::npos);
}

TEST_F(KroStatisticsTest, TwoMessagesOfAKindCarryTheSameNames) {
    KroStatistics::init("7000");
    KroStatistics::trackPayment(10, 1, 3, false, "moves", "shop");
    KroStatistics::trackPayment(20, 1, 4, false, "lost_bird", "dialog");
    const auto q = queries(2);
    ASSERT_EQ(q.size(), 2u);
    std::vector<std::string> a, b;
    for (auto it = q[0].begin(); it != q[0].end(); ++it) a.push_back(it.key());
    for (auto it = q[1].begin(); it != q[1].end(); ++it) b.push_back(it.key());
    EXPECT_EQ(a, b);
    EXPECT_EQ(q[0]["real"], "false");
}

TEST_F(KroStatisticsTest, SessionTimerStartsOnceAndTicksEveryMinute) {
    KroStatistics::init("7000");
    KroStatistics::setUserID("u1");
    KroStatistics::setUserID("u1");
    EXPECT_TRUE(KroStatistics::sessionTracking());
    vexel::FrameLoop::instance().advance(120'000);
    const auto q = queries(2);
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ(q[0]["event"], "session");
}

TEST(KroStatisticsConstants, TutorialStepsAreNumberedByTens) {
    const auto& steps = KroStatistics::tutorSteps();
    ASSERT_EQ(steps.size(), 45u);
    EXPECT_EQ(steps.front(), "tutor__welcome_show__0");
    EXPECT_EQ(KroStatistics::CUSTOM_TUTOR_1_1_TRYCLICK, "tutor__1_1_tryclick__20");
    EXPECT_EQ(steps.back(), "tutor__15_lvlcomplete__440");
    EXPECT_EQ(KroStatistics::customTutorLevelComplete(5), "tutor__5_lvlcomplete__220");
    EXPECT_EQ(KroStatistics::customTutorLevelComplete(16), "");
}

}  // namespace
}  // namespace nestora::test
