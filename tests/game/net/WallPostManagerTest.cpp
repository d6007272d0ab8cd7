// Wall posts and requests: each post's text, picture kind and wall through a recording back end,
// the checks that refuse a post, the picture table, and the batched life push to the mob server.

#include "game/net/socialapi/Managers/WallPostManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "game/figures/AssetObjects.h"
#include "game/figures/BalanceData.h"
#include "game/figures/UserBoosters.h"
#include "game/net/socialapi/Data/FriendsAllList.h"
#include "game/net/socialapi/Data/WallPostImageType.h"
#include "game/net/socialapi/Networks/TestSocNetwork.h"
#include "game/utils/LangData.h"
#include "tests/game/net/NetFixture.h"
#include "vexel/codec/Digest.h"
#include "vexel/textures/ImageDecoder.h"

namespace nestora::test {
namespace {

// Calls WallPostManager's post and request methods and compares what a recording TestSocNetwork
// received with the expected text, picture kind and recipient. The texts are built from this XML
// fragment through LangData, whose {0} and {1} places the manager fills; a key without an entry
// here, such as wall_ad, comes out as the key itself. Posts land in backEnd->wallPosts and
// requests in backEnd->requests, while pushes to the mob server are HTTP commands read back with
// pushes(). The batched life push depends on game time, so those tests move the clock with
// advance().
const char* kTexts =
    "<wall_level_completed>level {0}, {1} points</wall_level_completed>"
    "<wall_new_location>new land</wall_new_location>"
    "<wall_break_map>{0}, I have {1} you</wall_break_map>"
    "<passed>passed</passed><held>overtook</held>"
    "<wall_break_record>{0}: {1} on {2}</wall_break_record>"
    "<wall_booster_open>unlocked {0}</wall_booster_open><name_ball>Balls</name_ball>"
    "<wall_daily_gift>daily gift</wall_daily_gift>"
    "<wheel_post>a present: {0}</wheel_post>"
    "<wallPost_jackpot>jackpot</wallPost_jackpot>"
    "<post_last_level>all levels</post_last_level>"
    "<wall_give_life>a life for you</wall_give_life>"
    "<wall_ask_life>a life please</wall_ask_life>"
    "<wall_ask_location>help me open {0}</wall_ask_location><location_3>the Lake</location_3>"
    "<wall_give_money>eggs: {0}</wall_give_money>"
    "<innvateBooster_vkm>join me on VK</innvateBooster_vkm>";

class WallPostManagerTest : public NetFixture {
protected:
    void SetUp() override {
        NetFixture::SetUp();
        // The loader is replaced before switchLangTo, so that the switch to "eng" reads kTexts.
        // The entries are wrapped to give the document one root element, and load_string copies
        // its input, so the temporary string may go.
        AssetObjects::getLocalizationXml = [](const std::string&) {
            auto doc = std::make_shared<pugi::xml_document>();
            doc->load_string((std::string("<LocalizationText>") + kTexts + "</LocalizationText>").c_str());
            return doc;
        };
        LangData::switchLangTo("eng");
        // The back end's player and network_user_id are both "500", which is why posts to the
        // player's own wall are expected with that id.
        backEnd = std::make_shared<TestSocNetwork>("500");
        KroSocApi::api = backEnd;
        KroSocApi::network = "vkm";
        KroSocApi::network_user_id = "500";
        KroSocApi::auth_key = "signing-key";
        // Booster 2 can be posted: its name "ball" leads to the text name_ball. Booster 9 is
        // present in the data and is still refused, so that refusal is not about an unknown id.
        UserBoosters::setDataBoosters(nlohmann::json::parse(
            R"({"2": {"id": "2", "name": "ball"}, "9": {"id": "9", "name": "magnet"}})"));
        SocApiUser ann;
        ann.network_id = "31";
        ann.first_name = "Ann";
        // Ann is the sole friend. Id "31" therefore resolves to a name, while "99" stands for a
        // stranger.
        FriendsAllList::setAllFriends({ann});
    }

    /// The mob-server pushes sent so far.
    std::vector<nlohmann::json> pushes() const {
        // Walks the whole list of sent requests in order, so the result accumulates over a test:
        // after a second burst the new push is at index 1. Both the address and the act must
        // match, which keeps other traffic out of the counts.
        std::vector<nlohmann::json> out;
        for (const auto& sent : http->sent()) {
            const auto command = commandOf(sent.request);
            if (sent.request.url == mobUrl() && command.value("act", "") == "send_notification")
                out.push_back(command);
        }
        return out;
    }

    // The same object that KroSocApi::api holds, kept under its concrete type so that tests can
    // read its records. It stays alive here when a test resets the facade's pointer.
    std::shared_ptr<TestSocNetwork> backEnd;
};

// One call and what the back end must record for it: kind is the picture kind's name, not its C++
// constant, and wall is the id the post is addressed to.
struct PostCase {
    const char* name;
    std::function<void(WallPostManager&)> post;
    const char* text;
    const char* kind;
    const char* wall;
};

TEST_F(WallPostManagerTest, EveryPostHasItsTextKindAndWall) {
    // The two booster ids are written side by side, not added: day 1 with 1 and 2 gives
    // daily_booster_12, and day 2 with 3 and 7 gives daily_booster_37. Day 3 has one id and gives
    // daily_booster_5; day 4 has none and gives daily_booster_0.
    BalanceData::dailyBonuses = nlohmann::json::parse(
        R"({"1": {"bonusId": 1, "bonusId2": 2}, "2": {"bonusId": 3, "bonusId2": 7}, "3": {"bonusId": 5}, "4": {}})");
    // Differs from network_user_id on purpose: the jackpot row expects its post on "device-hash",
    // so it shows that this post takes its wall from iam while the other own-wall rows use "500".
    KroSocApi::iam.network_id = "device-hash";
    const PostCase cases[] = {
        {"one star", [](auto& m) { m.levelComplete(4, 1, 1600); }, "level 4, 1600 points", "complete_1",
         "500"},
        {"two stars", [](auto& m) { m.levelComplete(4, 2, 1600); }, "level 4, 1600 points", "complete_2",
         "500"},
        {"three stars", [](auto& m) { m.levelComplete(4, 3, 900); }, "level 4, 900 points", "complete_3",
         "500"},
        {"location", [](auto& m) { m.locationOpen(13); }, "new land", "location_13", "500"},
        {"overtaken", [](auto& m) { m.overtakingFriendInLeveL("31"); }, "Ann, I have overtook you",
         "break_record_map", "31"},
        {"record with a name", [](auto& m) { m.friendBreakRecord("31", 7, 2500, "Annie"); },
         "Annie: 2500 on 7", "break_record", "31"},
        {"record, the friend's name", [](auto& m) { m.friendBreakRecord("31", 7, 2500, ""); },
         "Ann: 2500 on 7", "break_record", "31"},
        {"record of a stranger", [](auto& m) { m.friendBreakRecord("99", 7, 2500, ""); }, ": 2500 on 7",
         "break_record", "99"},
        {"booster", [](auto& m) { m.openBooster("2"); }, "unlocked Balls", "booster_2", "500"},
        {"daily 1 and 2", [](auto& m) { m.dailyBonus(1); }, "daily gift", "daily_booster_12", "500"},
        {"daily 3 and 7", [](auto& m) { m.dailyBonus(2); }, "daily gift", "daily_booster_37", "500"},
        {"daily 5 alone", [](auto& m) { m.dailyBonus(3); }, "daily gift", "daily_booster_5", "500"},
        {"daily without boosters", [](auto& m) { m.dailyBonus(4); }, "daily gift", "daily_booster_0", "500"},
        {"bonus task", [](auto& m) { m.bonusQuestComplete(); }, "wall_bonus_quest", "bonus_quests", "500"},
        {"present",
         [](auto& m) {
             // The present names its booster by name, not id: "ball" is looked up in the booster
             // data, giving id 2 and the kind booster_2.
             m.sendPresent("31", {{"type", "booster"}, {"add", "ball"}});
         },
         "a present: booster 'Balls'", "booster_2", "31"},
        {"present, own wall",
         [](auto& m) {
             // An empty friend id puts the same present on the player's own wall.
             m.sendPresent("", {{"type", "booster"}, {"add", "ball"}});
         },
         "a present: booster 'Balls'", "booster_2", "500"},
        {"jackpot", [](auto& m) { m.jackopt(); }, "jackpot", "POSTS0019", "device-hash"},
        {"last level", [](auto& m) { m.lastLevel(); }, "all levels", "break_record_map", "500"},
        {"advertise", [](auto& m) { m.advertise(); }, "wall_ad", "advertise", "500"},
        {"advertise2", [](auto& m) { m.advertise2(); }, "wall_ad2", "advertise2", "500"},
        {"new goods", [](auto& m) { m.shopNewStuff(); }, "wall_new_goods", "shop_new_stuff", "500"},
        {"promotion", [](auto& m) { m.promotion("name_ball", "passed"); }, "wall_promotion", "promotion",
         "500"},
        {"sale", [](auto& m) { m.saleOut(); }, "wall_sale_out", "sale_out", "500"},
        {"winner", [](auto& m) { m.promotionWinner("a", "b"); }, "wall_promotion_winner", "promotion_winner",
         "500"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The back end lives for the whole test, so its record is emptied before each row; the
        // size check below then counts this row's posts alone.
        backEnd->wallPosts.clear();
        c.post(WallPostManager::instance());
        // Stops the test on a wrong count, because the next line reads the first element.
        ASSERT_EQ(backEnd->wallPosts.size(), 1u);
        const auto& sent = backEnd->wallPosts[0];
        // The texts of the promotions hold the given keys' texts in the two places.
        if (std::string(c.text).rfind("wall_promotion", 0) == 0)
            EXPECT_EQ(sent.text.rfind(c.text, 0), 0u) << sent.text;
        else
            EXPECT_EQ(sent.text, c.text);
        EXPECT_EQ(sent.image, c.kind);
        EXPECT_EQ(sent.ids, c.wall);
    }
}

// Runs calls with values just outside the accepted ones and checks two things: nothing reached the
// back end, and the log names the method and the bad value. A present without a booster and an
// overtaken stranger are dropped without a line being required.
TEST_F(WallPostManagerTest, RefusedPostsLogTheirLineAndPostNothing) {
    // Matters for the last post of this test alone: for a male player the text uses the word under
    // "passed", where the earlier table, which leaves the sex unset, gets "overtook".
    KroSocApi::iam.sex = SocApiUser::MALE;
    struct Case {
        const char* name;
        std::function<void(WallPostManager&)> post;
        const char* line;  // "" for a silent refusal
    };
    // The first location past the limit. The table calls locationOpen with the configured limit
    // plus one but spells the number out in its expected line, so the two have to agree.
    const std::string last = std::to_string(Config::MAX_NUM_LOCATION() + 1);
    const Case cases[] = {
        {"location 0", [](auto& m) { m.locationOpen(0); },
         "ERROR! WallPostManager.locationOpen(). Invalid locationNum: 0"},
        {"location beyond",
         [](auto& m) { m.locationOpen(static_cast<int32_t>(Config::MAX_NUM_LOCATION()) + 1); },
         "ERROR! WallPostManager.locationOpen(). Invalid locationNum: 14"},
        {"booster 9", [](auto& m) { m.openBooster("9"); },
         "ERROR! WallPostManager.openBooster(). Invalid boosterId: 9"},
        {"booster text", [](auto& m) { m.openBooster("x"); },
         "ERROR! WallPostManager.openBooster(). Invalid boosterId: x"},
        {"day 6", [](auto& m) { m.dailyBonus(6); }, "ERROR! WallPostManager.dailyBonus(). Invalid day: 6"},
        {"day 0", [](auto& m) { m.dailyBonus(0); }, "ERROR! WallPostManager.dailyBonus(). Invalid day: 0"},
        {"present of booster 9",
         [](auto& m) {
             m.sendPresent("31", {{"type", "booster"}, {"add", "magnet"}});
         },
         "ERROR! WallPostManager.sendPresent(). Invalid boosterId: 9"},
        {"present of no booster",
         [](auto& m) {
             // Money is a valid present type but has no booster picture, so there is nothing to
             // post.
             m.sendPresent("31", {{"type", "money"}, {"add", "100"}});
         },
         ""},
        {"overtaken stranger", [](auto& m) { m.overtakingFriendInLeveL("99"); }, ""},
    };
    // Holds the limit at 13. If the number of locations changes, this fails first and points at
    // the literal 14 in the table, instead of leaving a puzzling log mismatch.
    ASSERT_EQ(last, "14");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without a fresh log, a line written by an earlier case could satisfy the search below.
        Log::resetForTests();
        backEnd->wallPosts.clear();
        c.post(WallPostManager::instance());
        EXPECT_TRUE(backEnd->wallPosts.empty());
        // For an empty line the log is not looked at, since searching for an empty string would
        // succeed whatever it held.
        if (*c.line) {
            EXPECT_NE(Log::getInstanse().getLog().find(c.line), std::string::npos)
                << Log::getInstanse().getLog();
        }
    }
    // A male player "passed" the friend.
    WallPostManager::instance().overtakingFriendInLeveL("31");
    // The last case of the loop cleared the record and posted nothing, so the one entry is the
    // post made just above.
    ASSERT_EQ(backEnd->wallPosts.size(), 1u);
    EXPECT_EQ(backEnd->wallPosts[0].text, "Ann, I have passed you");
}

TEST_F(WallPostManagerTest, TheTrackingTagIsTheDigestOfTextAndWall) {
    // The text and the wall are joined without a separator before hashing: "jackpot" and "500"
    // become "jackpot500".
    EXPECT_EQ(WallPostManager::trackingTag("jackpot", "500"), vexel::md5Hex("jackpot500"));
    EXPECT_EQ(WallPostManager::trackingTag("", ""), "d41d8cd98f00b204e9800998ecf8427e");
    // The wall is part of the digest, so one text sent to two friends gets two different tags.
    EXPECT_NE(WallPostManager::trackingTag("same text", "31"),
              WallPostManager::trackingTag("same text", "32"));
}

TEST_F(WallPostManagerTest, ThePictureTableHasFiftyTwoKindsAndTwentySixFiles) {
    const auto& kinds = WallPostImageType::all();
    ASSERT_EQ(kinds.size(), 52u);
    // Addresses are compared, not contents: the table and getByName hand out pointers to the
    // static kinds themselves, so code may compare kinds by pointer.
    EXPECT_EQ(kinds.front(), &WallPostImageType::DEFAULT);
    EXPECT_EQ(kinds.back(), &WallPostImageType::JACKPOT);
    int files = 0;
    for (const auto* kind : kinds) {
        // Kinds without a file are skipped here, and the total below fixes their number: 52 kinds
        // less 26 files leaves 26 without one.
        if (kind->directUrl().empty()) continue;
        ++files;
        EXPECT_EQ(kind->directUrl(), kind->name() + ".jpg");
    }
    EXPECT_EQ(files, 26);
    // Lookup goes by the stored name, which can differ from the constant: JACKPOT is found as
    // "POSTS0019" and BREAK_RECORD_2 as "break_record_map". An unknown name gives null.
    EXPECT_EQ(WallPostImageType::getByName("POSTS0019"), &WallPostImageType::JACKPOT);
    EXPECT_EQ(WallPostImageType::getByName("jackpot"), nullptr);
    EXPECT_EQ(WallPostImageType::getByName("break_record_map"), &WallPostImageType::BREAK_RECORD_2);
    EXPECT_EQ(WallPostImageType::BREAK_RECORD_2.directUrl(), "break_record_map.jpg");
    EXPECT_EQ(WallPostImageType::JACKPOT.directUrl(), "");
    // Photos: none for the six advertising kinds; the default picture in a community of its own;
    // the daily bonus without boosters and the bonus tasks share one.
    for (const auto* kind :
         {&WallPostImageType::ADVERTISE, &WallPostImageType::ADVERTISE2, &WallPostImageType::SHOP_NEW_STUFF,
          &WallPostImageType::PROMOTION, &WallPostImageType::SALE_OUT, &WallPostImageType::PROMOTION_WINNER})
        EXPECT_EQ(kind->photoVkId(), "") << kind->name();
    // Takes the part of a photo id before its first underscore, so "photo-12_34" would give
    // "photo-12". Two photos are in the same community when these parts are equal.
    const auto community = [](const WallPostImageType& k) {
        const std::string& id = k.photoVkId();
        return id.substr(0, id.find('_'));
    };
    EXPECT_EQ(WallPostImageType::COMPLETE_1.photoVkId().rfind("photo-", 0), 0u);
    EXPECT_NE(community(WallPostImageType::DEFAULT), community(WallPostImageType::COMPLETE_1));
    EXPECT_EQ(community(WallPostImageType::COMPLETE_1), community(WallPostImageType::JACKPOT));
    EXPECT_EQ(WallPostImageType::DAILY_BOOSTER_0.photoVkId(), WallPostImageType::BONUS_QUESTS.photoVkId());
    EXPECT_NE(WallPostImageType::DAILY_BOOSTER_1.photoVkId(), WallPostImageType::DAILY_BOOSTER_2.photoVkId());
}

// The game server hands these files to the networks' pages: each kind with a file has its
// picture built with the game, a JPEG of the post's size.
TEST_F(WallPostManagerTest, EveryPictureFileIsBuiltWithTheGame) {
    // Reads from the build tree, so the pictures must have been built before this test runs.
    const auto folder = std::filesystem::path(NESTORA_BINARY_DIR) / "web" / "posts";
    for (const auto* kind : WallPostImageType::all()) {
        if (kind->directUrl().empty()) continue;
        auto picture = vexel::ImageDecoder::decodeFile(folder / kind->directUrl());
        ASSERT_TRUE(picture) << folder / kind->directUrl();
        EXPECT_EQ(picture->width, 600) << kind->name();
        EXPECT_EQ(picture->height, 400) << kind->name();
    }
}

// The lives go out at 0, 900 and 1800 ms, and each restarts the two-second wait, so the push is
// due at 3800 ms. The check at 3750 ms still finds none, although the waits begun by the first two
// lives would have ended at 2000 and 2900 ms; at 3850 ms there is one push with all three ids.
TEST_F(WallPostManagerTest, ABurstOfLivesSendsEachRequestAtOnceAndOnePushTwoSecondsAfterTheLast) {
    auto& posts = WallPostManager::instance();
    posts.requestLifeSend("31");
    advance(900);
    posts.requestLifeSend("32");
    advance(900);
    posts.requestLifeSend("33");
    ASSERT_EQ(backEnd->requests.size(), 3u);
    EXPECT_EQ(backEnd->requests[0].ids, "31");
    EXPECT_EQ(backEnd->requests[2].ids, "33");
    EXPECT_EQ(backEnd->requests[1].text, "a life for you");
    advance(1950);
    EXPECT_TRUE(pushes().empty()) << "the third life moved the push on";
    advance(100);
    const auto sent = pushes();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].value("to_user_id", ""), "31,32,33");
    // Sending the push empties the list of waiting ids; otherwise the next burst would notify the
    // same friends again.
    EXPECT_EQ(posts.pendingLifeIds(), "");
    posts.requestLifeSend("31");
    advance(2100);
    ASSERT_EQ(pushes().size(), 2u);
    EXPECT_EQ(pushes()[1].value("to_user_id", ""), "31") << "a later burst starts a new list";
}

// One call goes three ways: a push to the mob server, a send_api_request command to the game
// server and a request through the network. The clock is not advanced, so unlike the life gift
// this push does not wait for more ids.
TEST_F(WallPostManagerTest, AskingForALifePushesForwardsAndRequests) {
    WallPostManager::instance().requestLifeAsk("31,32");
    const auto sent = pushes();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].value("to_user_id", ""), "31,32");
    std::vector<std::string> gameActs;
    for (const auto& s : http->sent())
        if (s.request.url == indexUrl()) gameActs.push_back(commandOf(s.request).value("act", ""));
    // Comparing the whole list also proves that no second command went to the game server.
    EXPECT_EQ(gameActs, std::vector<std::string>{"send_api_request"});
    ASSERT_EQ(backEnd->requests.size(), 1u);
    EXPECT_EQ(backEnd->requests[0].ids, "31,32");
    EXPECT_EQ(backEnd->requests[0].text, "a life please");
}

TEST_F(WallPostManagerTest, RequestsCarryTheirTexts) {
    auto& posts = WallPostManager::instance();
    // The location's text key is one above the number passed: 2 reads location_3, "the Lake".
    posts.requestLocationAskHelp("31", 2);
    posts.requestHellpMoney("31");
    posts.requesAddFriend("32", "be my friend");
    ASSERT_EQ(backEnd->requests.size(), 3u);
    EXPECT_EQ(backEnd->requests[0].text, "help me open the Lake");
    // The amount is read from the balance data, so a new reward value does not break the test.
    EXPECT_EQ(backEnd->requests[1].text, "eggs: " + std::to_string(BalanceData::invited_friend));
    EXPECT_EQ(backEnd->requests[2].text, "be my friend");
    EXPECT_EQ(backEnd->requests[2].ids, "32");
}

TEST_F(WallPostManagerTest, TheBoosterInvitationGoesToAFriendNotInvitedOrAnswersFalse) {
    SocApiUser bob, eve;
    bob.network_id = "41";
    eve.network_id = "42";
    FriendsAllList::setAllFriends({bob, eve});
    // Fixes the random choice at the top of its range: 0.99 over two friends picks the second, Eve
    // with id 42.
    FriendsAllList::randomUnit = [] { return 0.99; };
    WallPostManager::instance().requestBooserFrend();
    ASSERT_EQ(backEnd->requests.size(), 1u);
    EXPECT_EQ(backEnd->requests[0].ids, "42");
    EXPECT_EQ(backEnd->requests[0].text, "join me on VK");

    // With no friend to choose, the callback gets false within the call itself, and the request
    // count stays at the one from the first invitation.
    FriendsAllList::setAllFriends({});
    std::vector<bool> answers;
    WallPostManager::instance().requestBooserFrend([&](bool sent) { answers.push_back(sent); });
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(backEnd->requests.size(), 1u) << "nobody left: nothing sent";
}

TEST_F(WallPostManagerTest, WithoutABackEndAPostIsDroppedAndItsWaiterGoesOn) {
    // Takes away the facade's back end alone. Both kinds of call must still run their callback,
    // because a caller waiting for it would otherwise never continue: a post simply reports that
    // it is over, a request answers false.
    KroSocApi::api.reset();
    int done = 0;
    WallPostManager::instance().levelComplete(3, 3, 100, [&] { ++done; });
    EXPECT_EQ(done, 1);
    std::vector<bool> answers;
    WallPostManager::instance().requestHellpMoney("31", [&](bool sent) { answers.push_back(sent); });
    EXPECT_EQ(answers, std::vector<bool>{false});
}

}  // namespace
}  // namespace nestora::test
