// The friends' ribbon: where the icons stand for 1 to 6 results, the glide, the edges and the
// settling, taps that send a life and drags that do not, names, places and scores, and the
// offline ribbon.

#include <gtest/gtest.h>

#include "game/friends/ribbon/FriendIconGold2.h"
#include "game/friends/ribbon/FriendsIcon.h"
#include "game/friends/ribbon/PanelTopSn.h"
#include "tests/game/friends/MailFixture.h"

namespace nestora::test {
namespace {

// Places friends' results on the level last played and watches the panel that shows them as a row
// of icons. The results, the friend list and the online state have to be set before ribbon() puts
// the panel on the stage. Movement comes from the panel's speed, started by an arrow or written by
// the test in place of a drag; glide() then runs frames until the ribbon rests. Taps go through
// the stage's touch processor, and what they send is read from commands().
class RibbonTest : public MailFixture {
protected:
    void SetUp() override {
        MailFixture::SetUp();
        layoutWith("PANEL_TOP", {"BTN_ARROW_BLUE_LEFT", "BTN_ARROW_BLUE_RIGHT", "TEXT_TOP", "FRIEND_LENTA"},
                   3, Json{{"pause", 2}, {"finish", 3}});
        Json parts = Json::array();
        for (const char* p : {"BTN_FRIENDS_HEART", "TEXT_NAME", "TEXT_NUM", "TEXT_SCORE", "PHOTO_ICON"})
            parts.push_back(Json{{p, {{"X", 0}, {"Y", 0}, {"XS", 100}, {"YS", 100}, {"R", 0}}}});
        // All three states share the same parts, the heart included, so an icon without a heart is
        // the code's doing and not the layout's.
        auto layout = std::make_shared<const Json>(
            Json{{"info",
                  {{"totalF", 3}, {"states", Json::array({{{"player", 1}, {"friend", 2}, {"invite", 3}}})}}},
                 {"data", {{"1", parts}, {"2", parts}, {"3", parts}}}});
        layouts["FRIENDS_ICON_V"] = layouts["FRIENDS_ICON_H"] = layout;
        texts["TEXT_NUM"] = "{0}";
        texts["TEXT_SCORE"] = "{0}";
        // These two values have to match the location 1 and level 3 that results() writes into the
        // scores.
        Config::iam->setLastLocaton(1);
        Config::iam->setLastLevl(3);
    }

    /// `count` friends' results on level 3, the best first.
    void results(int count) {
        std::vector<SocApiUser> friends;
        Json scores = Json::array();
        for (int i = 0; i < count; ++i) {
            const std::string id = std::to_string(20 + i);
            friends.emplace_back(id, "F" + id);
            scores.push_back(Json{{"user_id", id}, {"loc", 1}, {"level", 3}, {"score", 9000 - 100 * i}});
        }
        FriendsAllList::setAllFriends(friends);
        Config::iam->friend_score = scores;
    }
    std::shared_ptr<PanelTopSn> ribbon() {
        auto panel = std::make_shared<PanelTopSn>();
        stage->addChild(panel);
        step(4);
        return panel;
    }
    static std::vector<double> xs(const PanelTopSn& panel) {
        std::vector<double> out;
        for (const auto& icon : panel.icons()) out.push_back(icon->x());
        return out;
    }
    static std::vector<double> alphas(const PanelTopSn& panel) {
        std::vector<double> out;
        for (const auto& icon : panel.icons()) out.push_back(icon->alpha());
        return out;
    }
    static bool arrowShown(const PanelTopSn& panel, const std::string& name) {
        auto arrow = panel.part(name);
        return arrow && arrow->visible();
    }
    /// Frames until the ribbon stands still and has settled (at most 20 s).
    void glide(PanelTopSn& panel) {
        // Three quiet frames in a row are asked for; a speed above STOP_SPEED or a set fIs starts
        // the count again. A ribbon that never rests ends the loop after 600 frames without a
        // failure here, so the checks that follow have to catch it.
        int still = 0;
        for (int i = 0; i < 600 && still < 3; ++i) {
            step();
            still = std::abs(panel.speed) > PanelTopSn::STOP_SPEED || panel.fIs ? 0 : still + 1;
        }
    }
    // Travel moves only the release point, so 0 is a tap and anything else a drag. The frames
    // afterwards keep the next tap from pairing with this one.
    void tapIcon(const FriendsIcon& icon, double travel) {
        const auto at = icon.localToGlobal({0, 0});
        stage->touchProcessor().touchBegan(1, at.x, at.y);
        stage->touchProcessor().advanceTime(50);
        stage->touchProcessor().touchEnded(1, at.x + travel, at.y);
        step(15);
    }
};

void expectNear(const std::vector<double>& actual, const std::vector<double>& expected, double tolerance) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << "icon " << i;
}

// The spacing shrinks as the row fills: 246 for two icons, 209 for three and 146 for four. From
// three on the first icon stands at -223.8.
TEST_F(RibbonTest, IconsStandAtTheirPlacesForOneToFourResults) {
    struct Case {
        int results;
        std::vector<double> xs;
    };
    const std::vector<Case> cases = {
        {1, {1.2}}, {2, {-123.8, 122.2}}, {3, {-223.8, -14.8, 194.2}}, {4, {-223.8, -77.8, 68.2, 214.2}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.results);
        results(c.results);
        auto panel = ribbon();
        expectNear(xs(*panel), c.xs, 1e-9);
        EXPECT_EQ(alphas(*panel), std::vector<double>(c.xs.size(), 1.0));
        EXPECT_FALSE(panel->part("BTN_ARROW_BLUE_LEFT"));
        EXPECT_FALSE(panel->part("BTN_ARROW_BLUE_RIGHT"));
        for (const auto& icon : panel->icons()) EXPECT_DOUBLE_EQ(icon->y(), PanelTopSn::ICON_Y);
        panel->speed = -20;  // a drag gives a speed, but a ribbon that fits never moves
        step(10);
        expectNear(xs(*panel), c.xs, 1e-9);
        panel->removeFromParent(true);
    }
}

// The fifth icon starts one spacing of 146 beyond the fourth, at 360.2, and is hidden. The tap
// moves the row by only 133, from -223.8 to -356.8, because the last icon stops at LAST_X: 360.2 -
// 133 = 227.2.
TEST_F(RibbonTest, WithFiveResultsOneArrowTapBringsTheFifthExactlyToTheRightEdge) {
    results(5);
    auto panel = ribbon();
    expectNear(xs(*panel), {-223.8, -77.8, 68.2, 214.2, 360.2}, 1e-9);
    EXPECT_EQ(alphas(*panel), (std::vector<double>{1, 1, 1, 1, 0}));
    EXPECT_TRUE(arrowShown(*panel, "BTN_ARROW_BLUE_RIGHT"));
    EXPECT_FALSE(arrowShown(*panel, "BTN_ARROW_BLUE_LEFT"));
    panel->onTouchHeader("BTN_ARROW_BLUE_RIGHT");
    glide(*panel);
    EXPECT_NEAR(panel->icons()[4]->x(), PanelTopSn::LAST_X, 1e-6);
    EXPECT_NEAR(panel->icons()[0]->x(), -356.8, 1e-6);
    EXPECT_EQ(alphas(*panel), (std::vector<double>{0, 1, 1, 1, 1}));
    EXPECT_FALSE(arrowShown(*panel, "BTN_ARROW_BLUE_RIGHT"));
    EXPECT_TRUE(arrowShown(*panel, "BTN_ARROW_BLUE_LEFT"));
}

// The sixth icon starts at 506.2, so the right edge is out of reach and the tap moves the row by
// about 148. The fifth comes to about 212 and is shown, the sixth to about 358 and stays hidden,
// so no icon is left cut.
TEST_F(RibbonTest, WithSixResultsOneArrowTapGlidesAboutOneSpacingWithoutSettling) {
    results(6);
    auto panel = ribbon();
    panel->onTouchHeader("BTN_ARROW_BLUE_RIGHT");
    glide(*panel);
    EXPECT_NEAR(panel->icons()[0]->x(), -223.8 - 148, 1.5);
    const auto a = alphas(*panel);
    EXPECT_EQ(a.front(), 0);
    EXPECT_EQ(a.back(), 0);
    for (size_t i = 1; i < 5; ++i) EXPECT_DOUBLE_EQ(a[i], 1) << i;
}

// The speed is written directly, in place of a finger's release. The first icon ends about 4 units
// left of its start at -223.8, and the ribbon may rest only with each icon hidden or at least
// FULLY_SHOWN.
TEST_F(RibbonTest, AReleaseThatStopsWithACutIconSettlesAtOneUnitAFrame) {
    results(6);
    auto panel = ribbon();
    panel->speed = -3;
    glide(*panel);
    EXPECT_NEAR(panel->icons()[0]->x(), -227.9, 0.5);
    EXPECT_NEAR(panel->icons()[0]->alpha(), 0.99, 0.01);
    EXPECT_EQ(panel->icons()[5]->alpha(), 0);
    for (const auto& icon : panel->icons())
        EXPECT_TRUE(icon->alpha() == 0 || icon->alpha() >= PanelTopSn::FULLY_SHOWN) << icon->x();
}

TEST_F(RibbonTest, ADragToTheRightAtTheStartMovesNothing) {
    results(6);
    auto panel = ribbon();
    const auto before = xs(*panel);
    panel->speed = 12;
    step(30);
    expectNear(xs(*panel), before, 1e-6);
    EXPECT_FALSE(arrowShown(*panel, "BTN_ARROW_BLUE_LEFT"));
}

// The drag comes first, while the friend can still be sent a life; after the tap, a drag that
// sends nothing would prove nothing.
TEST_F(RibbonTest, ATapWithoutTravelSendsTheFriendALifeOnceAnyTravelSendsNothing) {
    results(2);
    auto panel = ribbon();
    auto icon = panel->icons()[0];
    ASSERT_TRUE(icon->part(FriendsIcon::HEART));
    tapIcon(*icon, 1);
    EXPECT_TRUE(commands().empty()) << "one unit of travel is a drag";
    tapIcon(*icon, 0);
    ASSERT_EQ(commands().size(), 1u);
    EXPECT_EQ(commands()[0]["act"], "request");
    EXPECT_EQ(commands()[0]["request_id"], 3);
    EXPECT_EQ(commands()[0]["value"], "life");
    EXPECT_EQ(commands()[0]["friend_id"], "20");
    EXPECT_FALSE(icon->part(FriendsIcon::HEART));
    tapIcon(*icon, 0);
    EXPECT_EQ(commands().size(), 1u) << "the friend is sent a life once";
}

// The player's 9999 beats the friend's 9000, so the player's own icon is at index 0.
TEST_F(RibbonTest, ThePlayersOwnIconSendsNothing) {
    results(1);
    KroSocApi::iam = SocApiUser("555", "Me");
    Userlevels::setLevels(Json::array({{{"loc", 1}, {"level", 3}, {"score", 9999}, {"star", 3}}}));
    auto panel = ribbon();
    ASSERT_EQ(panel->icons().size(), 2u);
    auto mine = panel->icons()[0];
    EXPECT_EQ(mine->_type, 1u);
    EXPECT_FALSE(mine->part(FriendsIcon::HEART));
    tapIcon(*mine, 0);
    EXPECT_TRUE(commands().empty());
}

// Nine letters fit whole, while eleven become nine and two dots. The Cyrillic name shows that
// letters are counted and not bytes: each takes two bytes in UTF-8, so a cut after nine bytes
// would split the fifth letter.
TEST_F(RibbonTest, LongNamesAreCutAfterNineLetters) {
    struct Case {
        const char* name;
        const char* shown;
    };
    for (const Case c : {Case{"Alexandra", "Alexandra"}, Case{"Maximiliana", "Maximilia.."},
                         Case{"Константина", "Константи.."}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FriendsIcon::shortName(c.name), c.shown);
    }
    FriendsAllList::setAllFriends({SocApiUser("20", "Maximiliana")});
    Config::iam->friend_score = Json::array({{{"user_id", "20"}, {"loc", 1}, {"level", 3}, {"score", 10}}});
    auto panel = ribbon();
    EXPECT_EQ(labelText(*panel->icons()[0], "TEXT_NAME"), "Maximilia..");
}

// Scores are grouped by thousands with a space: 8900 becomes 8 900 and 12500 becomes 12 500.
TEST_F(RibbonTest, TheRibbonsIconsAndTheGoldIconShowThePlaceAndTheScore) {
    results(2);
    auto panel = ribbon();
    ASSERT_EQ(panel->icons().size(), 2u);
    // The texts' placeholder takes the value with a space on each side.
    EXPECT_EQ(labelText(*panel->icons()[1], "TEXT_NUM"), " 2 ");
    EXPECT_EQ(labelText(*panel->icons()[1], "TEXT_SCORE"), " 8 900 ");

    layouts["FRIEND_ICON_GOLD2_V"] = layouts["FRIEND_ICON_GOLD2_H"] = layouts["FRIENDS_ICON_H"];
    auto gold = std::make_shared<FriendIconGold2>("FRIEND_ICON_GOLD2");
    stage->addChild(gold);
    TopUserInfo entry;
    entry.setData(12500, "Ann", "21", "", 1);
    gold->setData(entry);
    step(4);
    EXPECT_EQ(labelText(*gold, "TEXT_NUM"), " 1 ");
    EXPECT_EQ(labelText(*gold, "TEXT_SCORE"), " 12 500 ");
}

TEST_F(RibbonTest, AResultOfAStrangerGetsNoIconTheOthersStill) {
    results(3);
    auto scores = Config::iam->friend_score;
    // The stranger's 8950 goes between 9000 and 8900, so the test also shows that the results
    // after it still get their icons.
    scores.insert(scores.begin() + 1, Json{{"user_id", "99"}, {"loc", 1}, {"level", 3}, {"score", 8950}});
    Config::iam->friend_score = scores;
    auto panel = ribbon();
    EXPECT_EQ(panel->icons().size(), 3u);
    EXPECT_NE(log().find("[ERROR] PanelTopSn. {initTopFriends}"), std::string::npos);
}

// The panel is on the stage but stays without icons while offline. Once online, validShow is
// called, and a few frames later both icons are there.
TEST_F(RibbonTest, OfflineTheRibbonWaitsForValidShow) {
    results(2);
    Config::setIsOnline(false);
    auto panel = ribbon();
    EXPECT_FALSE(panel->isInit);
    EXPECT_TRUE(panel->icons().empty());
    Config::setIsOnline(true);
    panel->validShow();
    step(4);
    EXPECT_EQ(panel->icons().size(), 2u);
}

}  // namespace
}  // namespace nestora::test
