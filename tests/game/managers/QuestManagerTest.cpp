// The achievements manager and both back ends on a scriptable game service: counting and
// saving, the quest checks, the first and later logins, the player check, the leaderboard,
// the open achievements of each service, and the guarded calls.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/AssetLib.h"
#include "game/managers/QuestManager.h"
#include "game/mobile/Config.h"
#include "game/net/socialapi/KroSocApi.h"
#include "game/utils/Log.h"
#include "game/utils/SharedManager.h"
#include "game/utils/achievements/GameCenterWrapper.h"
#include "game/utils/achievements/GoogleGamesWrapper.h"
#include "tests/support/TempDir.h"
#include "vexel/assets/AssetManager.h"
#include "vexel/runtime/Clock.h"
#include "vexel/runtime/FrameLoop.h"
#include "vexel/runtime/Lifecycle.h"
#include "vexel/runtime/TestReset.h"
#include "vexel/services/StoreDirectory.h"

namespace nestora::test {
namespace {

/// A game service the test scripts: answers are sent when the test says so, or at once.
struct ScriptedGameService : IGameService {
    bool supported = true;
    // Makes the first question to the service throw, to show that the wrapper catches it.
    bool throwOnSupported = false;
    bool signedIn = false;
    // When set, signIn() calls the listener before it returns, so the answer arrives inside the
    // game's own call. When not set, the test sends the answer itself with answerSignIn().
    bool answerSignInAtOnce = false;
    bool signInSucceeds = true;
    std::string player = "G:1";
    std::vector<std::string> calls;
    std::function<void(const GameServiceEvent&)> listener;

    bool isSupported() override {
        if (throwOnSupported) throw std::runtime_error("no service object");
        return supported;
    }
    bool isSignedIn() override { return signedIn; }
    std::string playerId() override { return signedIn ? player : ""; }
    std::string playerName() override { return "Ann"; }
    void setListener(std::function<void(const GameServiceEvent&)> l) override { listener = std::move(l); }
    void start(std::function<void()> ready) override {
        calls.push_back("start");
        // Start-up completes within start(), so a login can follow without a frame in between.
        if (ready) ready();
    }
    void signIn() override {
        calls.push_back("signIn");
        if (answerSignInAtOnce) answerSignIn(signInSucceeds);
    }
    void submitScore(int64_t score, const std::string& board) override {
        calls.push_back("score " + std::to_string(score) + " " + board);
    }
    void showLeaderboard(const std::string& board) override { calls.push_back("leaderboard " + board); }
    void showAchievements() override { calls.push_back("achievements view"); }
    void loadDescriptions() override { calls.push_back("descriptions"); }
    void loadProgress() override { calls.push_back("progress"); }
    void loadAchievements() override { calls.push_back("achievements"); }
    void reportAchievement(const std::string& id, int percent) override {
        calls.push_back("report " + id + " " + std::to_string(percent));
    }
    void resetAchievements() override { calls.push_back("reset"); }

    // Needs a listener that has already been handed over, since calling an empty std::function
    // throws.
    void answer(GameServiceAnswer kind, std::vector<GameServiceAchievement> list = {}) {
        GameServiceEvent e;
        e.kind = kind;
        e.achievements = std::move(list);
        listener(e);
    }
    // The signed-in state and the player are updated before the event goes out, because a listener
    // may ask for them while it handles the answer. An empty id keeps the current player.
    void answerSignIn(bool ok, const std::string& id = "") {
        if (!id.empty()) player = id;
        signedIn = ok;
        answer(ok ? GameServiceAnswer::SignedIn : GameServiceAnswer::SignInFailed);
    }
    // Counts by prefix, so "achievements" would also match "achievements view"; choose a prefix
    // that fits just the calls meant.
    size_t count(const std::string& prefix) const {
        size_t n = 0;
        for (const auto& c : calls) n += c.rfind(prefix, 0) == 0;
        return n;
    }
};

// The table covers the different shapes of a quest: q.boosters counts any booster, q.pick counts
// only "pick", q.free has no count and is reached at once, and q.level5 has no googleId.
const nlohmann::json kQuests = nlohmann::json::parse(R"([
  {"id": "q.boosters", "googleId": "g.boosters", "type": "game", "target": "booster", "action": "use", "count": 3},
  {"id": "q.pick", "googleId": "g.pick", "type": "game", "target": "booster", "action": "use", "name": "pick", "count": 2},
  {"id": "q.free", "googleId": "g.free", "type": "map", "target": "level", "action": "complete"},
  {"id": "q.level5", "type": "map", "target": "level", "action": "complete", "count": 5}
])");

class QuestManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock = std::make_shared<vexel::VirtualClock>();
        vexel::setClock(clock);
        stores = std::make_unique<vexel::StoreDirectory>(dir.path());
        SharedManager::useDirectory(stores.get());
        AssetLib::assets = std::make_shared<vexel::AssetManager>(1.0);
        // Each test gets its own copy of the table, so quests removed in one test are still there
        // in the next.
        AssetLib::assets->addObject("quests", std::make_shared<nlohmann::json>(kQuests));
        // The service is created but not installed. A test without onIOS() or onAndroid()
        // therefore runs with no game service at all.
        service = std::make_shared<ScriptedGameService>();
    }
    void TearDown() override { vexel::resetEverything(); }
    QuestManager& quests() { return QuestManager::instance(); }
    // Call before init(), which chooses the back end from what is set here.
    void onIOS() {
        vexel::Lifecycle::instance().setDevice({"iOS", "iPhone OS 17"});
        GameCenterWrapper::platform() = service;
    }
    void onAndroid() {
        vexel::Lifecycle::instance().setDevice({"Android", "Linux 4"});
        GoogleGamesWrapper::platform() = service;
    }
    /// iOS, logged in as G:1, the table loaded.
    void loggedIn() {
        onIOS();
        // The sign-in is answered inside init(), so the player is already known when setQuest()
        // loads the table.
        service->answerSignInAtOnce = true;
        quests().init(nullptr);
        quests().setQuest();
    }

    test::TempDir dir;
    std::unique_ptr<vexel::StoreDirectory> stores;
    std::shared_ptr<vexel::VirtualClock> clock;
    std::shared_ptr<ScriptedGameService> service;
};

TEST_F(QuestManagerTest, WithoutAServiceInitCallsBackAtOnceAndEventsAreCountedAndSaved) {
    int calls = 0;
    quests().init([&] { ++calls; });
    EXPECT_EQ(calls, 1);
    quests().init([&] { ++calls; });
    EXPECT_EQ(calls, 2) << "a second init calls back at once";
    quests().sendEvent("game", "booster", "use", 1, "pick");
    quests().sendEvent("game", "booster", "use", 2, "bomb");
    // COUNTING_MAX keeps the larger value instead of adding: 8 and then 3 leave 8, where the
    // default counting would give 11.
    quests().sendEvent("map", "level", "complete", 8, "", QuestManager::COUNTING_MAX);
    quests().sendEvent("map", "level", "complete", 3, "", QuestManager::COUNTING_MAX);
    const auto saved = SharedManager::getSetting("counters");
    ASSERT_TRUE(saved);
    // The count at the action level sums over the names: 1 for "pick" and 2 for "bomb" give 3,
    // while each name also keeps its own count.
    EXPECT_EQ((*saved)["game"]["booster"]["use"]["count"], 3);
    EXPECT_EQ((*saved)["game"]["booster"]["use"]["pick"]["count"], 1);
    EXPECT_EQ((*saved)["game"]["booster"]["use"]["bomb"]["count"], 2);
    EXPECT_EQ((*saved)["map"]["level"]["complete"]["count"], 8) << "max never falls";
    EXPECT_EQ(quests().backEnd(), nullptr);
    EXPECT_TRUE(quests().gcID.empty());
}

TEST_F(QuestManagerTest, CountersAreReadFromTheStoreAtTheirFirstUse) {
    // The nested pairs become the object game / cloud / use / count = 4, the same layout that
    // sendEvent() saves. One more event gives 4 + 1 = 5.
    SharedManager::setSetting("counters", {{"game", {{"cloud", {{"use", {{"count", 4}}}}}}}});
    quests().sendEvent("game", "cloud", "use", 1);
    EXPECT_EQ(quests().counter("game", "cloud", "use"), 5);
    // Drops the manager's state in memory, so the next 5 has to come from the store.
    QuestManager::resetForTests();
    EXPECT_EQ(quests().counter("game", "cloud", "use"), 5) << "a new run reads what was saved";
}

TEST_F(QuestManagerTest, QuestsUnlockWhenReachedAndLeaveTheTableWhenReported) {
    loggedIn();
    quests().sendEvent("game", "booster", "use", 1, "bomb");  // before the service's list
    quests().refresh();
    EXPECT_EQ(service->count("report"), 0u) << "refresh before the first list does nothing";
    // The flag after q.hidden marks it as hidden, which keeps it out of the open achievements
    // checked below.
    service->answer(GameServiceAnswer::DescriptionsLoaded,
                    {{"q.boosters"}, {"q.pick"}, {"q.free"}, {"q.hidden", true}, {"q.level5"}});
    // Once descriptions and progress are both in, the first check starts by itself: the report for
    // q.free goes out with no refresh() in between.
    service->answer(GameServiceAnswer::ProgressLoaded, {{"q.level5", false, true, 100}});
    EXPECT_EQ(quests().userAchievement(), (std::vector<std::string>{"q.boosters", "q.pick", "q.free"}));
    // Without a count the quest is reached at once; the other two are not yet.
    EXPECT_EQ(service->calls.back(), "report q.free 100");
    service->answer(GameServiceAnswer::AchievementReported);
    EXPECT_EQ(quests().getQuest("q.free"), nullptr);
    EXPECT_EQ(quests().getQuest("q.level5"), nullptr) << "completed at 100 is not open";
    // Two picks on top of the earlier bomb give 3 boosters in all, enough for q.boosters, and the
    // 2 picks alone are enough for q.pick.
    quests().sendEvent("game", "booster", "use", 2, "pick");
    quests().refresh();
    // Any mix of boosters reaches the action-level quest; two picks reach the named one.
    EXPECT_EQ(service->count("report"), 2u);
    // This fails the report for q.boosters. The queue moves on regardless, and the third report is
    // the one for q.pick.
    service->answer(GameServiceAnswer::AchievementFailed);
    EXPECT_EQ(service->count("report"), 3u) << "reports go one at a time: the next after the answer";
    service->answer(GameServiceAnswer::AchievementReported);
    EXPECT_NE(quests().getQuest("q.boosters"), nullptr) << "a failed report stays for the next check";
    EXPECT_EQ(quests().getQuest("q.pick"), nullptr);
    // The counter still stands at 3, so the quest whose report failed is reached again and
    // reported once more.
    quests().refresh();
    EXPECT_EQ(service->calls.back(), "report q.boosters 100");
}

TEST_F(QuestManagerTest, SynchronizeWithAnEmptyListRemovesEveryQuest) {
    loggedIn();
    quests().synchronize(std::nullopt);
    EXPECT_TRUE(quests().quests().empty());
    // Level 15 would more than satisfy the count of 5 in q.level5, so the lack of a report comes
    // from the emptied table and not from too low a count.
    quests().sendEvent("map", "level", "complete", 15, "", "max");
    quests().refresh();
    EXPECT_EQ(service->count("report"), 0u);
}

TEST_F(QuestManagerTest, FirstLoginAnswersAndThePlayerCheck) {
    struct Case {
        const char* name;
        // The player id saved by an earlier run, or nothing for a first login.
        std::optional<std::string> storedId;
        bool succeeds;
        // Seen by whether the marker written to the game-centre store is gone after the answer.
        bool gameCentreCleared;
        // Seen by whether "dataUser", written as offline data, turns up in the game-centre store.
        bool projectCopied;
    };
    const Case cases[] = {
        {"same player", "G:1", true, false, false},
        {"another player", "G:0", true, true, false},
        {"first ever", std::nullopt, true, true, true},
        {"failed", "G:0", false, false, false},
    };
    for (const auto& c : cases) {
        // The framework runs SetUp once per test, so every case resets the globals and builds the
        // fixture again by hand.
        vexel::resetEverything();
        SetUp();
        // The temporary directory is shared by all cases, so the stores are emptied to remove what
        // the case before wrote.
        for (const auto& name : {SharedManager::PROJECT_STORE, SharedManager::GAME_CENTER_STORE})
            stores->open(name).clear();
        onIOS();
        if (c.storedId) SharedManager::setSettingOfflineData("playerGCID", *c.storedId);
        SharedManager::setSettingOfflineData("dataUser", "offline progress");
        KroSocApi::network.clear();
        QuestManager::instance().gcID = "G:1";  // the game-centre store, for the marker below
        SharedManager::setSetting("marker", "old");
        // The id was set only to steer the marker into the right store. It must be empty again, so
        // that init() starts with nobody logged in.
        QuestManager::instance().gcID.clear();
        int calls = 0;
        quests().init([&] { ++calls; });
        EXPECT_EQ(calls, 0) << c.name << ": start-up waits for the answer";
        // The callback runs on a failed sign-in too, so start-up goes on without a player.
        service->answerSignIn(c.succeeds);
        EXPECT_EQ(calls, 1) << c.name;
        EXPECT_EQ(quests().gcID, c.succeeds ? "G:1" : "") << c.name;
        auto& gameCentre = stores->open(SharedManager::GAME_CENTER_STORE);
        // A different player clears the old progress, but only a first login also takes over the
        // offline progress. After a failed sign-in the game-centre store stays as it was.
        EXPECT_EQ(!gameCentre.get("marker"), c.gameCentreCleared) << c.name;
        EXPECT_EQ(gameCentre.get("dataUser").has_value(), c.projectCopied) << c.name;
    }
}

TEST_F(QuestManagerTest, ASilentServiceHoldsTheStartUpTenSecondsAtMost) {
    onIOS();
    int calls = 0;
    quests().init([&] { ++calls; });
    vexel::FrameLoop::instance().advance(9'000);
    EXPECT_EQ(calls, 0);
    // 9000 + 1100 = 10100 ms, just past the limit, so the callback comes from the time limit and
    // not from the service.
    vexel::FrameLoop::instance().advance(1'100);
    EXPECT_EQ(calls, 1);
    // The late sign-in still sets the player, but the start-up callback is already used up.
    service->answerSignIn(true);
    EXPECT_EQ(calls, 1) << "a later answer is a later one";
    EXPECT_EQ(quests().gcID, "G:1");
}

TEST_F(QuestManagerTest, LaterAnswersRebuildTheOfflinePlayerOnlyWhenThePlayerChanged) {
    loggedIn();
    // The empty player serves as a probe: if Config::iam is set after an answer, it was rebuilt.
    Config::iam.reset();
    service->answerSignIn(true);
    EXPECT_FALSE(Config::iam) << "the same player changes nothing";
    service->answerSignIn(false);
    EXPECT_TRUE(Config::iam) << "a failure after a login rebuilds the player from the project store";
    // With the player gone, settings go to the project store again instead of the game-centre one.
    EXPECT_EQ(SharedManager::routedStoreName(), SharedManager::PROJECT_STORE);
    Config::iam.reset();
    KroSocApi::network = "vkm";
    service->answerSignIn(true, "G:2");
    EXPECT_FALSE(Config::iam) << "with a network the player is not rebuilt";
    // The new id is saved even though the player was not rebuilt, so the next login compares with
    // G:2.
    EXPECT_EQ(SharedManager::getSettingOfflineData("playerGCID"), "G:2");
}

TEST_F(QuestManagerTest, LeaderboardAndScore) {
    onIOS();
    // init() has already asked for one sign-in, which is left unanswered. The button's own request
    // makes the count 2.
    quests().init(nullptr);
    quests().refreshUserScore();
    EXPECT_EQ(service->count("score"), 0u) << "nobody logged in";
    quests().showLeaderBoard();
    EXPECT_EQ(service->count("signIn"), 2u) << "the button logs in first";
    // The request for the leaderboard is remembered over the login and carried out as soon as the
    // answer arrives.
    service->answerSignIn(true);
    EXPECT_EQ(service->calls.back(), "leaderboard com.tw.quel.ru.top_total_score");
    service->answer(GameServiceAnswer::ViewClosed);
    EXPECT_EQ(service->calls.back(), "descriptions") << "closing the view asks for the open achievements";
    quests().refreshUserScore();
    // The number is not checked, because this test does not set a score; the prefix is enough to
    // show that one was sent.
    EXPECT_EQ(service->calls.back().rfind("score ", 0), 0u);
    quests().resetAchievement();
    EXPECT_EQ(service->calls.back(), "reset");
}

TEST_F(QuestManagerTest, GooglePlayGamesTakesTheGoogleIdsAndRevealedAchievements) {
    onAndroid();
    service->signedIn = true;  // signed in before the game starts: the login answers at once
    int calls = 0;
    quests().init([&] { ++calls; });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(service->count("signIn"), 0u);
    quests().setQuest();
    // Here a single answer carries the whole list, and the last value is the state. "revealed"
    // counts as open, while "unlocked" is already achieved and is left out.
    service->answer(GameServiceAnswer::AchievementsLoaded, {{"g.boosters", false, false, 0, "revealed"},
                                                            {"g.pick", false, false, 0, "unlocked"},
                                                            {"g.other", false, false, 0, "revealed"}});
    // g.other has no quest in the table and is listed all the same: the open achievements come
    // from the service's list, not from the quests.
    EXPECT_EQ(quests().userAchievement(), (std::vector<std::string>{"g.boosters", "g.other"}));
    ASSERT_NE(quests().getQuest("g.boosters"), nullptr) << "reported under its googleId";
    EXPECT_EQ(quests().getQuest("q.free"), nullptr) << "no loaded achievement names it: dropped";
    // Without a name only the action-level count rises, to 3, which is just enough for the booster
    // quest.
    quests().sendEvent("game", "booster", "use", 3);
    quests().refresh();
    EXPECT_EQ(service->calls.back(), "report g.boosters 100");
}

TEST_F(QuestManagerTest, GameCenterRefusesReportsWithoutAPlayer) {
    onIOS();
    int failed = 0;
    // The wrapper is used directly, without the manager, and nobody has signed in.
    GameCenterWrapper::instance().init();
    // The refusal runs the failure callback before the call returns, and the service receives no
    // report. The success callback may be null.
    GameCenterWrapper::instance().reportAchievement("q.free", 100, nullptr, [&] { ++failed; });
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(service->count("report"), 0u);
}

TEST_F(QuestManagerTest, AServiceThatThrowsCountsAsUnsupported) {
    onIOS();
    service->throwOnSupported = true;
    int calls = 0;
    quests().init([&] { ++calls; });
    // The exception does not reach the caller: init() still calls back at once, and no back end is
    // chosen.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(quests().backEnd(), nullptr);
    EXPECT_NE(Log::getInstanse().getLog().find("[Error in GameCenterWrapper::isSupported()]"),
              std::string::npos);
}

TEST_F(QuestManagerTest, FailedLoadsAreReportedAndSynchronizeNothing) {
    loggedIn();
    service->answer(GameServiceAnswer::DescriptionsFailed);
    EXPECT_NE(Log::getInstanse().getLog().find("achievementsFailed"), std::string::npos);
    EXPECT_TRUE(quests().userAchievement().empty());
    // A failed load must not be taken for an empty list. synchronize(std::nullopt) would empty the
    // table, but here all its quests remain.
    EXPECT_EQ(quests().quests().size(), kQuests.size());
}

}  // namespace
}  // namespace nestora::test
