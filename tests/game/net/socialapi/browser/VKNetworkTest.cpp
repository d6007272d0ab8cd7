// The browser VK back end: its launch parameters, the container's channel (an in-process hub
// standing for the runtime's), the hosting page (scripted) and VK's REST endpoint on the
// loopback provider, which checks every signature.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/net/socialapi/Data/FriendsAllList.h"
#include "game/net/socialapi/Data/FriendsAppList.h"
#include "game/net/socialapi/Data/WallPostImageType.h"
#include "game/net/socialapi/Networks/vk/CustomEvent.h"
#include "game/net/socialapi/Networks/vk/DataProvider.h"
#include "game/net/socialapi/Networks/vk/VKNetwork.h"
#include "game/utils/LocalConnectionWrapper.h"
#include "game/utils/Log.h"
#include "game/utils/LogMask.h"
#include "tests/game/net/socialapi/VkProviderFixture.h"
#include "tests/game/net/socialapi/browser/LocalChannelHub.h"
#include "tests/game/net/socialapi/browser/ScriptedPage.h"
#include "vexel/codec/Digest.h"

namespace nestora::test {
namespace {

using nestora::testing::LocalChannelHub;
using nestora::testing::ScriptedPage;

// Drives the browser VK back end through its three ways out: the container's channel, the hosting
// page and the REST provider. A test edits the launch parameters first, then calls make(), because
// the back end gets them in its constructor. With "lc_name" set, bridge calls pass through the
// in-process hub and are recorded in toContainer, and the container's replies are sent back by
// hand. Without it the same questions go to the provider, and the tests let the loop settle before
// they look at the answers.
class VKNetworkTest : public VkProviderFixture {
protected:
    // The base goes first because the launch parameters come from its provider. The page needs
    // onVkApiReady because the back end calls it while it is being made.
    void SetUp() override {
        VkProviderFixture::SetUp();
        page = std::make_shared<ScriptedPage>();
        page->defineNoop("onVkApiReady");
        launch = provider->vkLaunch();
    }
    // The back end and the container are dropped before the base is torn down; as plain members
    // they would otherwise live on until the fixture's destructor.
    void TearDown() override {
        vk.reset();
        container.reset();
        VkProviderFixture::TearDown();
    }
    // Puts player 1001 in groups 77 and 88, so 99 serves as a group without the player. The
    // settings 263 are 256 + 4 + 2 + 1, so bit 256 is set.
    nlohmann::json seed() override {
        auto s = fakesocial::defaultSeed();
        s["vk"]["groups"] = {{"1001", {77, 88}}};
        s["vk"]["user_settings"] = 263;
        return s;
    }

    // A second call builds the new back end before the old one is released, so both exist for a
    // moment. Later edits to launch do not count until the next make().
    std::shared_ptr<VKNetwork> make() {
        vk = std::make_shared<VKNetwork>(launch, page, hub.factory());
        return vk;
    }
    /// VK's container code: listens on "_in_" + name and records what it is sent.
    void containerListens(const std::string& name) {
        // Call this before make() so that the handshake finds a listener. Names are seen from the
        // container: "_in_" is what it receives and "_out_" what it sends.
        container = hub.channel("vk.com");
        container->listen("_in_" + name, [this](const std::string& method, const nlohmann::json& args) {
            toContainer.push_back(nlohmann::json::array({method, args}));
        });
    }
    // Needs containerListens() first, since that call creates the channel used here.
    void containerCalls(const std::string& name, const std::string& method, nlohmann::json args) {
        container->send("_out_" + name, method, std::move(args));
    }
    /// The methods the container was sent, "api" and "callMethod" with their first argument.
    std::vector<std::string> containerMethods() const {
        // An "api" message carries its call id first and the method second, so [0,
        // "friends.getAppUsers", ...] becomes "api friends.getAppUsers". The other two kinds have
        // their text in first place.
        std::vector<std::string> out;
        for (const auto& m : toContainer) {
            const std::string method = m[0];
            if (method == "api")
                out.push_back("api " + m[1][1].get<std::string>());
            else if (method == "callMethod")
                out.push_back("callMethod " + m[1][0].get<std::string>());
            else if (method == "debug")
                out.push_back("debug " + m[1][0].get<std::string>());
            else
                out.push_back(method);
        }
        return out;
    }
    // Counts over all social events so far, so a second announcement would show up as 2.
    int apiReadies() const {
        const auto types = socialTypes();
        return static_cast<int>(std::count(types.begin(), types.end(), NetworkEvent::API_READY));
    }

    // Declared before the container and the back end, so it is destroyed after them.
    LocalChannelHub hub;
    std::unique_ptr<ILocalChannel> container;
    // One [method, args] pair for each delivered message, in order of arrival.
    std::vector<nlohmann::json> toContainer;
    std::shared_ptr<ScriptedPage> page;
    std::map<std::string, std::string> launch;
    std::shared_ptr<VKNetwork> vk;
};

TEST_F(VKNetworkTest, WithoutAChannelItIsReadyAtOnceAnnouncesIt300MsLaterAndLoadsEverythingOverRest) {
    make();
    EXPECT_EQ(page->callsOf("onVkApiReady").size(), 1u);
    EXPECT_TRUE(page->hasCallback("submitToSupport"));
    KroSocApi::init(vk, KroSocApi::_nVKONTAKTE);
    // Stops at 290 ms and then goes to 310 ms, which puts the announcement between the two checks.
    vexel::FrameLoop::instance().advance(290);
    EXPECT_EQ(apiReadies(), 0);
    vexel::FrameLoop::instance().advance(20);
    EXPECT_EQ(apiReadies(), 1);
    settleUntil([this] { return socialData(NetworkEvent::INIT_OK).size() == 1; });
    ASSERT_EQ(socialData(NetworkEvent::INIT_OK).size(), 1u);
    EXPECT_EQ(KroSocApi::iam.network_id, "1001");
    EXPECT_EQ(KroSocApi::iam.first_name, "Анна");
    EXPECT_EQ(FriendsAppList::appFriends, (std::vector<std::string>{"1002", "1003", "1004"}));
    EXPECT_EQ(FriendsAllList::allFriends.size(), 12u);
    // One request per route shows that start-up does not load the same list twice.
    for (const char* route : {"/api.php users.get", "/api.php friends.getAppUsers", "/api.php friends.get"})
        EXPECT_EQ(requestsOf(route), 1) << route;
    for (const auto& line : provider->logLines()) EXPECT_EQ(nlohmann::json::parse(line)["sig"], "ok") << line;
    EXPECT_TRUE(hub.sent().empty()) << "no channel, no bridge message";
}

TEST_F(VKNetworkTest, WithAChannelBridgeCallsWaitForTheHandshakeAndGoInOrderWhileRestCallsGoAtOnce) {
    launch["lc_name"] = "lc7";
    containerListens("lc7");
    // The hub keeps messages until flush(), which holds the handshake open while the calls below
    // are made.
    hub.setHold(true);
    make();
    EXPECT_FALSE(vk->ready());
    nlohmann::json appFriends;
    // This call and the invite box need the bridge, so they are queued; getAllFriends below goes
    // over REST and can finish while they wait.
    vk->getAppFriends([&](const nlohmann::json& ids) { appFriends = ids; });
    vk->showInviteWindow();
    int allFriends = -1;
    vk->getAllFriends(
        [&](const std::vector<SocApiUser>& users) { allFriends = static_cast<int>(users.size()); });
    settleUntil([&] { return allFriends >= 0; });
    EXPECT_EQ(allFriends, 12) << "friends.get never waits for the handshake";
    EXPECT_TRUE(toContainer.empty());
    // Far more than the 300 ms delay, so the absent event is due to the handshake and not to the
    // timer.
    vexel::FrameLoop::instance().advance(1000);
    EXPECT_EQ(apiReadies(), 0) << "not ready before the handshake";

    // Delivers the handshake, after which the queued calls leave in the same flush.
    hub.flush();
    EXPECT_TRUE(vk->ready());
    EXPECT_EQ(containerMethods(),
              (std::vector<std::string>{"initConnection", "debug Connection initialized.",
                                        "api friends.getAppUsers", "callMethod showInviteBox",
                                        "debug StatusEvent: status"}))
        << "what waited goes in the order made";
    EXPECT_EQ(toContainer[2][1][0], 0) << "the first call id";
    // The reply names call id 0, and that id leads it to the getAppFriends callback.
    containerCalls("lc7", "apiCallback", {0, {{"response", {1002, 1004}}}});
    // The hub is still holding, so the reply needs a flush of its own.
    hub.flush();
    EXPECT_EQ(appFriends, (nlohmann::json{1002, 1004}));
    EXPECT_EQ(vk->connection().pendingCalls(), 0u);
    // The 300 ms count from the handshake: the 1000 ms that passed earlier do not shorten them.
    vexel::FrameLoop::instance().advance(290);
    EXPECT_EQ(apiReadies(), 0);
    vexel::FrameLoop::instance().advance(20);
    EXPECT_EQ(apiReadies(), 1);
}

TEST_F(VKNetworkTest, TheContainersRepliesErrorsAndEventsReachTheirHandlers) {
    launch["lc_name"] = "lc8";
    containerListens("lc8");
    // The hub is not holding here, so the handshake is delivered while the back end is being made.
    make();
    ASSERT_TRUE(vk->ready()) << "the delivered first call is the handshake";
    bool member = true;
    // The first call on a new connection, hence id 0 in the replies below. member starts as true
    // so that the false answer is visible.
    vk->isGroupMember([&](bool m) { member = m; });
    nlohmann::json blurParams;
    auto blur = vk->connection().events().addEventListener(
        CustomEvent::WINDOW_BLUR, [&](const GameEvent& e) { blurParams = CustomEvent::paramsOf(e); });
    nlohmann::json custom;
    auto other = vk->connection().events().addEventListener(
        "onBalanceChanged", [&](const GameEvent& e) { custom = CustomEvent::paramsOf(e); });
    containerCalls("lc8", "apiCallback",
                   {0, {{"error", {{"error_code", 15}, {"error_msg", "Access denied"}}}}});
    // Says the opposite of the error before it: were the same callback run twice, member would end
    // up true.
    containerCalls("lc8", "apiCallback", {0, {{"response", {{"member", 1}}}}});  // already answered: skipped
    containerCalls("lc8", "onWindowBlur", {"x", 2});
    // The first argument names the event and the rest are its parameters, so ["onBalanceChanged",
    // 40] reaches the listener as [40].
    containerCalls("lc8", "customEvent", {"onBalanceChanged", 40});
    EXPECT_FALSE(member) << "an error answers 0";
    EXPECT_EQ(blurParams, (nlohmann::json{"x", 2}));
    EXPECT_EQ(custom, (nlohmann::json{40}));
    const auto methods = containerMethods();
    EXPECT_NE(std::find(methods.begin(), methods.end(), "debug onBalanceChanged"), methods.end());
}

TEST_F(VKNetworkTest, ATakenChannelNameIsReportedAndStartUpGoesOn) {
    launch["lc_name"] = "lc9";
    // Takes the name the game listens on. The other direction, "_in_lc9", stays free, so the
    // handshake and the debug message about the clash still reach the container.
    auto squatter = hub.channel();
    squatter->listen("_out_lc9", [](const std::string&, const nlohmann::json&) {});
    containerListens("lc9");
    make();
    EXPECT_TRUE(vk->ready());
    const auto methods = containerMethods();
    EXPECT_NE(std::find(methods.begin(), methods.end(), "debug Connection name is already in use: _out_lc9"),
              methods.end());
}

TEST_F(VKNetworkTest, TheSignatureSortsWholeTextsPutsAViewerAbove0InFrontAndTakesTheCallsOwnV) {
    struct Case {
        const char* what;
        nlohmann::json params;
        std::string viewer;
        std::string signedText;
    };
    // In "key then digit" the sorted texts are "uids1=6" and "uids=5": the character 1 comes
    // before the equals sign, so uids1 goes first. Sorting by key alone would put uids first and
    // give another signature.
    const Case cases[] = {
        {"viewer in front", {{"uids", "5"}}, "1001", "1001api_id=77format=JSONmethod=users.getuids=5v=3.0"},
        {"viewer 0 left out", {{"uids", "5"}}, "0", "api_id=77format=JSONmethod=users.getuids=5v=3.0"},
        {"own v", {{"v", "5.3"}}, "1001", "1001api_id=77format=JSONmethod=users.getv=5.3"},
        {"key then digit",
         {{"uids", "5"}, {"uids1", "6"}},
         "0",
         "api_id=77format=JSONmethod=users.getuids1=6uids=5v=3.0"},
        {"numbers as text", {{"count", 1000}}, "0", "api_id=77count=1000format=JSONmethod=users.getv=3.0"},
    };
    for (const auto& c : cases) {
        // Adds api_id, format, method and a default v of 3.0 to the call's own parameters; a v
        // given by the call replaces the default, as 5.3 does.
        const auto params = DataProvider::parameters("users.get", "77", c.params);
        // The signature is the MD5 of the viewer, the sorted texts and the secret, joined without
        // separators.
        EXPECT_EQ(DataProvider::signature(params, c.viewer, "s3"), vexel::md5Hex(c.signedText + "s3"))
            << c.what;
    }
    // The provider checks both forms as VK does.
    for (const std::string viewer : {"0", "1001"}) {
        // A launch for this viewer, so that the provider judges both the form with the id in front
        // and the one without it.
        launch = provider->vkLaunch(viewer);
        make();
        int answered = 0;
        vk->isGroupMember([&](bool) { ++answered; });
        vk->getProfiles({"1002"}, [&](const std::vector<SocApiUser>&) { ++answered; });
        // Waits for both calls, since the log read afterwards should hold the signatures of both.
        settleUntil([&] { return answered == 2; });
        EXPECT_EQ(answered, 2) << viewer;
    }
    for (const auto& line : provider->logLines()) EXPECT_EQ(nlohmann::json::parse(line)["sig"], "ok") << line;
}

TEST_F(VKNetworkTest, TheReferrerFormsGiveTheReferrerTheInviterTheAdAndTheGroup) {
    struct Case {
        std::string referrer, userId, letter;
        int32_t wantReferrer;
        std::string wantInviter, wantAd, wantGroup;
    };
    // Only the two request kinds name an inviter; a notification gives the referrer alone. In
    // "ad_spring|b" the whole text is the ad and the part after the bar is the group, while "ab_c"
    // gives group c and no ad.
    const Case cases[] = {
        {"notification", "1005", "", 1005, "", "", ""},
        {"request", "1005", "", 1005, "1005", "", ""},
        {"join_request", "1006", "", 1006, "1006", "", ""},
        {"request", "1001", "", 0, "", "", ""},  // the player's own id
        {"request", "0", "", 0, "", "", ""},
        {"ad_spring|b", "", "", 0, "", "ad_spring|b", "b"},
        {"ad_spring", "", "", 0, "", "ad_spring", ""},
        {"ab_c", "", "", 0, "", "", "c"},
        {"ab_c", "", "d", 0, "", "", "d"},  // the launch's letter wins
        {"menu", "1005", "", 0, "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.referrer + " " + c.userId);
        launch["referrer"] = c.referrer;
        launch["user_id"] = c.userId;
        // launch is carried from case to case, so a letter set by an earlier one has to go.
        launch.erase("ab_group_letter");
        if (!c.letter.empty()) launch["ab_group_letter"] = c.letter;
        make();
        EXPECT_EQ(vk->referrer(), c.wantReferrer);
        EXPECT_EQ(vk->getInvater(), c.wantInviter);
        EXPECT_EQ(vk->ad().value_or(""), c.wantAd);
        // A letter from the launch resists this call; without one, "z" replaces even the group
        // read from the referrer.
        vk->setUserABGroup("z");
        EXPECT_EQ(vk->userABGroup(), c.letter.empty() ? "z" : c.letter);
        if (c.letter.empty()) {
            // The "z" has overwritten the group, so a fresh back end is needed to see what the
            // referrer alone gave.
            make();
            EXPECT_EQ(vk->userABGroup(), c.wantGroup);
        }
    }
}

TEST_F(VKNetworkTest, AUserEntryTakesTheYearOfItsDateAndTheSexCodes) {
    // Uses the game's clock and the local calendar, as the year for an entry without a date
    // depends on the present. tm_year counts from 1900, hence the addition.
    const int32_t thisYear = [] {
        const std::time_t now = static_cast<std::time_t>(vexel::clock().epochMs() / 1000);
        std::tm local{};
        localtime_r(&now, &local);
        return local.tm_year + 1900;
    }();
    struct Case {
        nlohmann::json entry;
        std::string birthYear, sex;
    };
    // "12.5.1990" gives 1990, "12.5" has no year and gives 9999, and an entry without bdate gets
    // the current year.
    const Case cases[] = {
        {{{"uid", 5}, {"bdate", "12.5.1990"}, {"sex", 1}}, "1990", SocApiUser::FEMALE},
        {{{"uid", 5}, {"bdate", "12.5"}, {"sex", 2}}, "9999", SocApiUser::MALE},
        {{{"uid", 5}, {"sex", 0}}, std::to_string(thisYear), SocApiUser::UNKNOWN},
    };
    for (const auto& c : cases) {
        const SocApiUser user = VKNetwork::userOf(c.entry);
        EXPECT_EQ(user.network_id, "5");
        EXPECT_EQ(user.birthYear(), c.birthYear) << c.entry.dump();
        EXPECT_EQ(user.sex, c.sex) << c.entry.dump();
    }
}

TEST_F(VKNetworkTest, TheLaunchsFriendListIsUsedAndAnUnreadableOneGivesNoFriendsWithoutAsking) {
    struct Case {
        std::string apiResult;
        size_t friends;
    };
    for (const Case& c :
         {Case{R"({"response":[{"uid":7,"first_name":"Ян","photo_medium":"http://p/7.png"}]})", 1},
          Case{"{not json", 0}}) {
        launch["api_result"] = c.apiResult;
        make();
        // Neither expected count is 99, so a callback that was not run cannot pass for an answer.
        size_t count = 99;
        vk->getAllFriends([&](const std::vector<SocApiUser>& users) { count = users.size(); });
        // Checked without settling: the list comes from the launch, so the answer must arrive
        // inside the call.
        EXPECT_EQ(count, c.friends) << c.apiResult;
    }
    EXPECT_EQ(requestsOf("/api.php friends.get"), 0);
    // The log entry is what tells an unreadable list from an empty one, since the caller gets no
    // friends in both cases.
    EXPECT_NE(Log::getInstanse().getLog().find("[error parse data] {VKNetwork 86}"), std::string::npos);
}

TEST_F(VKNetworkTest, NoIdsAnswerAtOnceAndGroupsAndSettingsAnswerOnlyWhenTheyHoldWhatIsAsked) {
    make();
    bool empty = false;
    vk->getProfiles({}, [&](const std::vector<SocApiUser>& users) { empty = users.empty(); });
    EXPECT_TRUE(empty);
    struct Case {
        std::string group;
        bool answered;
    };
    for (const Case& c : {Case{"77", true}, Case{"99", false}}) {
        // The seed has the player in 77 and not in 99. For 99 the callback is not run at all, so a
        // caller must not wait for a negative answer.
        KroSocApi::APP_GROUP_ID = c.group;
        bool answered = false;
        vk->getUserGroups("1001", [&](const nlohmann::json&) { answered = true; });
        // settle() rather than settleUntil(), because in the second case there is no answer to
        // wait for.
        settle();
        EXPECT_EQ(answered, c.answered) << c.group;
    }
    bool settings = false;
    vk->getUserSettings([&](const nlohmann::json&) { settings = true; });
    settle();
    EXPECT_TRUE(settings) << "263 holds 256";
}

TEST_F(VKNetworkTest, TheRequestBoxAnswersOnceFromTheContainerAndAtOnceFromTheLocalHost) {
    launch["lc_name"] = "lc3";
    containerListens("lc3");
    make();
    struct Case {
        std::string event;
        bool answer;
    };
    for (const Case& c :
         {Case{"onRequestSuccess", true}, Case{"onRequestCancel", false}, Case{"onRequestFail", false}}) {
        // Collects every answer rather than the last one, so a second run of the callback changes
        // the size.
        std::vector<bool> answers;
        vk->sendRequest("come", "1002", [&](bool ok) { answers.push_back(ok); });
        EXPECT_EQ(containerMethods().back(), "callMethod showRequestBox");
        EXPECT_EQ(toContainer.back()[1], (nlohmann::json{"showRequestBox", "1002", "come"}));
        containerCalls("lc3", "customEvent", {c.event});
        // A late success after the box was closed. It must find no listener: after onRequestCancel
        // the answers stay {false} and do not become {false, true}.
        containerCalls("lc3", "customEvent", {"onRequestSuccess"});
        EXPECT_EQ(answers, std::vector<bool>{c.answer}) << c.event;
    }
    LocalConnectionWrapper::setDeveloperLocalRun(true);
    // Taken before the call, so an unchanged size proves that no message went to the container.
    const size_t sent = toContainer.size();
    bool answer = false;
    vk->sendRequest("come", "1002", [&](bool ok) { answer = ok; });
    EXPECT_TRUE(answer);
    EXPECT_EQ(toContainer.size(), sent) << "no box from the local host";
    // The switch is static and outlives this fixture, so it is turned back here for the tests that
    // follow.
    LocalConnectionWrapper::setDeveloperLocalRun(false);
}

TEST_F(VKNetworkTest, TheWallPostLinksTheGameWithTheKindAndTheTellFriendsCheckFindsIt) {
    make();
    vk->sendNoticeOnWall("1001", "Я прошла уровень!", WallPostImageType::COMPLETE_1, 0, {});
    // The post has to reach the provider before wallGet reads the wall.
    settle();
    nlohmann::json wall;
    vk->wallGet(0, 10, [&](const nlohmann::json& reply) { wall = reply; });
    settle();
    ASSERT_EQ(wall.value("count", 0), 1) << wall.dump();
    // The address ends in "?ad_id=post_" and the name of the picture's kind, so the text tells
    // which kind of post it was.
    EXPECT_EQ(wall["items"][0]["text"], "Я прошла уровень! " + VKNetwork::PRODUCTION_APP_PAGE +
                                            "?ad_id=post_" + WallPostImageType::COMPLETE_1.name());
    EXPECT_EQ(wall["items"][0]["attachments"][1]["photo"]["id"], WallPostImageType::COMPLETE_1.photoVkId());
    // Answers are 0 or 1, so -1 stands for no answer yet.
    int told = -1;
    vk->hasTellFriends([&](int32_t answer) { told = answer; });
    settleUntil([&] { return told >= 0; });
    EXPECT_EQ(told, 1);
}

/// A wall of 350 posts of the player's with one link to the game at `linkAt`.
class TellFriendsTest : public VKNetworkTest, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    // Post i links to a news page unless i is the parameter's first number; -1 matches no post and
    // leaves the wall without a link to the game.
    nlohmann::json seed() override {
        auto s = VKNetworkTest::seed();
        nlohmann::json posts = nlohmann::json::array();
        for (int i = 0; i < 350; ++i) {
            nlohmann::json link = {{"url", "https://example.org/news/" + std::to_string(i)}};
            if (i == GetParam().first) link["url"] = VKNetwork::PRODUCTION_APP_PAGE + "?ad_id=post_default";
            posts.push_back({{"id", 350 - i}, {"attachments", {{{"type", "link"}, {"link", link}}}}});
        }
        s["vk"]["walls"] = {{"1001", posts}};
        return s;
    }
};

// The parameter pairs the link's position with the expected number of wall.get requests. Reading
// stops at the page that holds the link, or after the third page.
TEST_P(TellFriendsTest, ReadsAtMost300PostsInPagesOf100) {
    make();
    int told = -1;
    vk->hasTellFriends([&](int32_t answer) { told = answer; });
    settleUntil([&] { return told >= 0; });
    EXPECT_EQ(told, GetParam().first >= 0 && GetParam().first < 300 ? 1 : 0);
    EXPECT_EQ(requestsOf("/api.php wall.get"), GetParam().second);
}

// Position 150 lies on the second page, posts 100 to 199, so two requests find it. Position 320 is
// on the wall but past the 300 posts that are read, so it costs three requests and counts as not
// told, just like -1.
INSTANTIATE_TEST_SUITE_P(LinkAt, TellFriendsTest,
                         ::testing::Values(std::pair{150, 2}, std::pair{320, 3}, std::pair{-1, 3}));

/// The application page's likes: `count` friends of the player, the player among them or not.
class LikesTest : public VKNetworkTest {
protected:
    // Likes are ids from 5000 upward, which keeps them apart from 1001; the player then takes the
    // place of the entry at playerAt, so the total stays likeCount.
    nlohmann::json seed() override {
        auto s = VKNetworkTest::seed();
        nlohmann::json likes = nlohmann::json::array();
        for (int i = 0; i < likeCount; ++i) likes.push_back(5000 + i);
        if (playerAt >= 0) likes[static_cast<size_t>(playerAt)] = 1001;
        s["vk"]["likes"] = likes;
        return s;
    }
    // With all set the answer is the array of ids, otherwise 1 or 0 for the player. Null marks an
    // answer still to come, which works because neither form is null.
    nlohmann::json ask(bool all) {
        make();
        nlohmann::json answer;
        vk->isLikedTheApp([&](const nlohmann::json& a) { answer = a; }, all, 50);
        settleUntil([&] { return !answer.is_null(); });
        return answer;
    }
    static inline int likeCount = 0;
    static inline int playerAt = -1;
};

TEST_F(LikesTest, ATotalOf0AnswersAtOnceWithoutAnotherPage) {
    likeCount = 0;
    playerAt = -1;
    EXPECT_EQ(ask(false), 0);
    EXPECT_EQ(ask(true), nlohmann::json::array());
    // One request for each of the two asks: a total of 0 ends the reading after the first page.
    EXPECT_EQ(requestsOf("/api.php likes.getList"), 2);
}

TEST_F(LikesTest, PagesOf1000AreReadUntilThePlayerIsFoundOrTheTotalIsRead) {
    likeCount = 1500;
    playerAt = 1200;
    // SetUp seeded its provider before these numbers were set, so a new one is started from
    // seed(), and launch is read again to point the next make() at it.
    provider = std::make_unique<fakesocial::FakeSocialProvider>(seed());
    ASSERT_TRUE(provider->start());
    launch = provider->vkLaunch();
    EXPECT_EQ(ask(false), 1);
    // Index 1200 is on the second page, 1000 to 1999, so the player is found by the second
    // request.
    EXPECT_EQ(requestsOf("/api.php likes.getList"), 2);
    const auto all = ask(true);
    ASSERT_TRUE(all.is_array());
    // The full list joins both pages, 1000 and 500 ids.
    EXPECT_EQ(all.size(), 1500u);
}

TEST_F(VKNetworkTest, TheLaunchSecretsReachNoLogLine) {
    // A recognisable value, so that its presence in the log can be searched for.
    launch["auth_key"] = "auth-of-the-launch";
    make();
    vk->getProfiles({"1002"}, [](const std::vector<SocApiUser>&) {});
    settle();
    // The secrets are logged on purpose in three shapes: inside a query text, as values of a JSON
    // object, and as a key and value pair in plain text.
    Log::add("[DataProvider] sent", "sid=" + launch["sid"] + "&secret=" + launch["secret"]);
    Log::add(
        nlohmann::json{{"sid", launch["sid"]}, {"session_secret_key", "okss"}, {"secret", launch["secret"]}});
    Log::add("session_secret_key=okss2&application_key=x");
    const std::string log = Log::getInstanse().getLog();
    // The id of the application and of the viewer stay readable, which also shows that the log was
    // being written when the secrets were searched for.
    EXPECT_NE(log.find("[VKNetwork SOCIAL API] Init vk network (api_id: " + launch["api_id"] +
                       ", viewer_id: 1001)"),
              std::string::npos);
    for (const std::string& secret : {launch["sid"], launch["secret"], std::string("auth-of-the-launch"),
                                      std::string("okss"), std::string("okss2")})
        EXPECT_EQ(log.find(secret), std::string::npos) << secret;
    for (const char* key : {"secret", "sid", "session_secret_key"})
        EXPECT_TRUE(LogMask::isSecretKey(key)) << key;
}

}  // namespace
}  // namespace nestora::test
