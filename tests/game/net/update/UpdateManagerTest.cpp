// The content update's decisions, against a fake HTTP client the tests answer by hand.
#include <gtest/gtest.h>

#include "tests/game/net/update/UpdateFixture.h"
#include "tests/support/PackFixture.h"

#include "vexel/net/FakeHttpClient.h"

namespace nestora {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Ends in a slash because "update.php" and the pack paths are appended to it directly.
constexpr const char* kBase = "http://update.test/assets/mobile_assets/";

// Plays the server by hand. A test finds a waiting request by a field that only this kind of
// request carries ("version" or "fileList"), answers it by id, and calls step so that the reply is
// delivered and the next request goes out. The base pump looks up the current HTTP client at each
// poll, so a test may replace the client midway.
class UpdateManagerTest : public test::UpdateFixture {
protected:
    void SetUp() override {
        UpdateFixture::SetUp();
        http = std::make_shared<vexel::FakeHttpClient>();
        vexel::setHttpClient(http);
    }
    // Stores the version, then resets VersionGame so that the manager meets it as a new start
    // would, read back from storage. The app version is set again after the reset because the
    // request's build field and the pack addresses depend on it.
    void installContent(int version) {
        VersionGame::setContentVersion(version);
        VersionGame::resetForTests();
        VersionGame::setAppVersionForTests("1.4.2");
    }
    static std::string field(const vexel::HttpRequest& r, const std::string& name) {
        for (const auto& [k, v] : r.fields)
            if (k == name) return v;
        // A marker instead of an empty string, because a field may be sent empty: the version
        // request carries "version" with the value "". Returning "" here would make
        // heldWith("version") miss it.
        return "<absent>";
    }
    // The held request that carries this field, or nothing.
    std::optional<vexel::FakeHttpClient::Sent> heldWith(const std::string& name) const {
        // Looks only at requests still waiting for an answer, so an answered or abandoned one is
        // no longer found. Callers that use the result without a check rely on the request being
        // in flight at that moment.
        for (const auto& sent : http->held())
            if (field(sent.request, name) != "<absent>") return sent;
        return std::nullopt;
    }
    void answerJson(uint64_t id, const json& body) {
        vexel::HttpResponse r;
        r.status = 200;
        r.body = body.dump();
        http->reply(id, r);
    }
    int sentWith(const std::string& name) const {
        int n = 0;
        // Counts requests ever sent through the current client, answered or not, which is what the
        // retry tests need. Replacing http starts the count again from 0.
        for (const auto& sent : http->sent()) n += field(sent.request, name) != "<absent>";
        return n;
    }
    // Runs frames for this much game time without the network waits that step makes. The fixture
    // uses one virtual clock for both times, so real time moves along too unless a test sets its
    // own real clock.
    void advance(int64_t ms) { vexel::FrameLoop::instance().advance(ms); }
    // Content 1 installed, the server has 2 with one pack, whose download is now held.
    void startOnePackUpdate() {
        // The order is fixed: the list request exists only after the version reply was delivered,
        // and the pack request only after the list reply, hence a step after each answer. In the
        // key "2_1" the part before the underscore is the content version.
        installContent(1);
        begin();
        answerJson(heldWith("version")->id, {{"contentVersion", 2}});
        step();
        answerJson(heldWith("fileList")->id, {{"2_1", "a.zip"}});
        step();
    }
    // Hides the base method of the same name so that the tests need not pass the address; the base
    // still records started, result and the completed version.
    void begin() { UpdateFixture::begin(kBase); }

    std::shared_ptr<vexel::FakeHttpClient> http;
};

TEST_F(UpdateManagerTest, VersionNotNewerCompletesWithNothingAndKeepsTheServersMinimum) {
    struct Case {
        json reply;
        std::string valid;
    };
    // Version 3 is installed, so none of these is newer: 3 is equal, "2" is older although sent as
    // text, and missing, empty and 0 count as nothing published. The minimum app version must be
    // kept even though no update follows.
    const Case cases[] = {
        {{{"contentVersion", 3}, {"validAppVersion", "1.2"}}, "1.2"},
        {{{"contentVersion", "2"}, {"validAppVersion", "2.0.0"}}, "2.0.0"},
        {{{"validAppVersion", "1.0"}}, "1.0"},  // missing: counts as "0"
        {{{"contentVersion", ""}}, ""},         // and a missing minimum makes every version valid
        {{{"contentVersion", 0}}, ""},
    };
    for (const auto& c : cases) {
        installContent(3);
        // The fixture outlives the loop's rounds, so the last round's result and manager have to
        // go first. Without this the wait below would end at once on the old result.
        restart();
        http = std::make_shared<vexel::FakeHttpClient>();
        vexel::setHttpClient(http);
        http->respondText(std::string(kBase) + "update.php", c.reply.dump());
        begin();
        for (int i = 0; i < 5 && !result; ++i) step();
        ASSERT_TRUE(result) << c.reply;
        EXPECT_FALSE(result->has_value()) << c.reply;
        EXPECT_FALSE(started) << c.reply;
        EXPECT_EQ(sentWith("fileList"), 0) << c.reply;
        EXPECT_EQ(VersionGame::validAppVersion(), c.valid) << c.reply;
        // The app is 1.4.2, so of these minimums only 2.0.0 is above it.
        EXPECT_TRUE(c.valid == "2.0.0" ? !VersionGame::isValidAppVersion()
                                       : VersionGame::isValidAppVersion());
    }
    // http is the client of the last round, so this is that round's version request. Its version
    // field is present but empty, while build carries the app version.
    const auto& version = http->sent().front().request;
    EXPECT_EQ(version.url, std::string(kBase) + "update.php");
    EXPECT_EQ(field(version, "version"), "");
    EXPECT_EQ(field(version, "build"), "1.4.2");
    EXPECT_EQ(field(version, "platform"), "web");
    EXPECT_NE(field(version, "rev"), "<absent>");
}

TEST_F(UpdateManagerTest, ListRequestCarriesBothVersionsAndTheScaleThenAnEmptyListCompletesAtOnce) {
    installContent(4);
    // Factor 2 must ask for the "HD" textures. It is set before begin so that it is in place when
    // the list request is built.
    Config::assetScaleFactor = 2;
    begin();
    auto version = heldWith("version");
    ASSERT_TRUE(version);
    answerJson(version->id, {{"contentVersion", "9"}});
    step();
    EXPECT_TRUE(started);
    auto list = heldWith("fileList");
    ASSERT_TRUE(list);
    EXPECT_EQ(field(list->request, "v0"), "4");
    EXPECT_EQ(field(list->request, "v1"), "9");
    EXPECT_EQ(field(list->request, "textures"), "HD");
    answerJson(list->id, json::object());
    step();
    // An empty list still completes with a version, unlike "nothing newer", which completes with
    // an empty result. The fixture stores the version only in the first case, so the next start
    // would not ask for the same list again.
    ASSERT_TRUE(result && result->has_value());
    EXPECT_EQ((**result)["version"], "9");
}

TEST_F(UpdateManagerTest, VersionTimeOutWithContentInstalledStartsWithWhatIsThere) {
    installContent(5);
    begin();
    // 14.5 s is inside the 15 s limit and the further second makes 15.5 s, past it. The margins
    // leave room for the limit being checked in steps.
    advance(14'500);
    EXPECT_FALSE(result);
    advance(1'000);
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->has_value());
    EXPECT_NE(log().find("[stop timer] {updateManadger 175}"), std::string::npos);
    EXPECT_TRUE(http->held().empty());  // the request was abandoned
    EXPECT_TRUE(vexel::NativeAlert::shown().empty());
}

// The version's 15 s are real seconds: game time that runs ahead (a headless wait, a long
// frame caught up) does not end the wait early, and stopped frames (the game in the
// background) do not hold it off.
TEST_F(UpdateManagerTest, TheVersionTimeOutCountsRealTimeNotGameTime) {
    // Separates the two clocks, which the fixture otherwise keeps as one. It must be in place
    // before begin, because the wait is measured from there.
    auto real = std::make_shared<vexel::VirtualClock>();
    vexel::setRealClock(real);
    installContent(5);
    begin();
    advance(60'000);  // a minute of frames within a second of real time
    real->advance(1'000);
    step();
    EXPECT_FALSE(result) << "timed out on game time";
    EXPECT_EQ(log().find("[stop timer]"), std::string::npos);

    // With no frames, only the pumps can notice the time-out, so it must not hang on a frame
    // timer. Real time goes 1,000 + 13,900 = 14,900 ms, still inside the limit, then 200 more make
    // 15,100 ms.
    vexel::FrameLoop::instance().setFrameRate(0);  // deactivated: no frames from here on
    real->advance(13'900);
    vexel::FrameLoop::instance().runPumps();
    EXPECT_FALSE(result) << "14.9 s of real time";
    real->advance(200);
    vexel::FrameLoop::instance().runPumps();
    ASSERT_TRUE(result) << "the time-out waited for the frames to come back";
    EXPECT_FALSE(result->has_value());
    EXPECT_NE(log().find("[stop timer] {updateManadger 175}"), std::string::npos);
    EXPECT_TRUE(http->held().empty());
    vexel::FrameLoop::instance().setFrameRate(30);
}

TEST_F(UpdateManagerTest, FailedDownloadWithContentInstalledStopsTheOthersAndSkips) {
    installContent(1);
    begin();
    answerJson(heldWith("version")->id, {{"contentVersion", 2}});
    step();
    json list = json::object();
    // Six packs against a limit of four leave two waiting. They show that a failure also keeps the
    // waiting ones from starting: held is empty afterwards, not two.
    for (int i = 1; i <= 6; ++i) list["2_" + std::to_string(i)] = "data/p" + std::to_string(i) + ".zip";
    answerJson(heldWith("fileList")->id, list);
    step();
    auto held = http->held();
    ASSERT_EQ(held.size(), 4u);  // four downloads at a time
    vexel::HttpResponse failure;
    failure.error = vexel::HttpError::Connect;
    http->reply(held[0].id, failure);
    step();
    ASSERT_TRUE(result);
    // Completed, but with no version: the installed version 1 stays recorded, so the next start
    // finds version 2 newer again.
    EXPECT_FALSE(result->has_value());
    EXPECT_TRUE(http->held().empty());
    EXPECT_NE(log().find("Skip updates loading"), std::string::npos);
}

TEST_F(UpdateManagerTest, FirstRunWithoutNetworkAsksAgainEveryTwoSecondsUntilItIsBack) {
    bool reachable = false;
    // Set before begin, since the first reachability check is made there. The other service hooks
    // do nothing; only isReachable decides the course of this test.
    Config::isWeb = false;  // the desktop counts as reachable; play a phone
    Config::PLATFORM = "android";
    Config::isAndroid = true;
    CorvaCoreMobile::service().isSupported = [] { return true; };
    CorvaCoreMobile::service().create = [] {};
    CorvaCoreMobile::service().scheduleLocalNotification = [](int32_t, int64_t, const std::string&,
                                                              const std::string&) {};
    CorvaCoreMobile::service().cancelAllLocalNotifications = [] {};
    CorvaCoreMobile::service().isReachable = [&] { return reachable; };

    begin();
    ASSERT_EQ(vexel::NativeAlert::shown().size(), 1u);
    EXPECT_EQ(vexel::NativeAlert::shown()[0].title, "Connection error");
    EXPECT_EQ(vexel::NativeAlert::shown()[0].buttons, (std::vector<std::string>{"ok"}));
    // The alerts come at about 0, 2 and 4 s: at 1.9 s there is still one, at 2.2 s there are two,
    // at 4.2 s three. No request may go out in the meantime.
    advance(1'900);
    EXPECT_EQ(vexel::NativeAlert::shown().size(), 1u);
    advance(300);
    EXPECT_EQ(vexel::NativeAlert::shown().size(), 2u);
    advance(2'000);
    EXPECT_EQ(vexel::NativeAlert::shown().size(), 3u);
    EXPECT_TRUE(http->sent().empty());
    EXPECT_EQ(count("text"), 3);  // "connection" each time

    reachable = true;
    advance(2'100);  // the next press finds the network
    EXPECT_EQ(vexel::NativeAlert::shown().size(), 4u);
    ASSERT_EQ(sentWith("version"), 1) << log();
    EXPECT_EQ(field(http->sent().front().request, "platform"), "android");
    EXPECT_FALSE(result);
}

TEST_F(UpdateManagerTest, FirstRunFailuresRetryAndFetchOnlyWhatIsNotSaved) {
    begin();
    // The version time-out on a first run: the alert's button asks again at once.
    advance(15'100);
    ASSERT_EQ(vexel::NativeAlert::shown().size(), 1u);
    EXPECT_NE(log().find("[stop timer first version]"), std::string::npos);
    step();
    auto version = heldWith("version");
    ASSERT_TRUE(version);
    answerJson(version->id, {{"contentVersion", 1}});
    step();
    answerJson(heldWith("fileList")->id, {{"1_1", "a/a.zip"}, {"1_2", "b/b.zip"}});
    step();
    auto held = http->held();
    ASSERT_EQ(held.size(), 2u);
    const std::string zipA = [&] {
        test::writeZip(tmp / "a.zip", {{"a.txt", "A"}});
        return test::readAll(tmp / "a.zip");
    }();
    vexel::HttpResponse good;
    good.status = 200;
    good.body = zipA;
    vexel::HttpResponse bad;
    bad.error = vexel::HttpError::Timeout;
    // The packs are told apart by address, not by their place in held, because the order in which
    // downloads start is not something this test relies on.
    http->reply(held[0].request.url.find("/b/b.zip") != std::string::npos ? held[0].id : held[1].id, bad);
    // Polling alone delivers the reply without running a frame. A step here would also run the
    // alert's answer and start the retry before pack a had arrived, and the overlap under test
    // would be lost.
    http->poll();  // b fails: the alert is up (its answer comes on the next pass of the loop)
    EXPECT_EQ(vexel::NativeAlert::shown().size(), 2u);
    http->reply(held[0].request.url.find("/a/a.zip") != std::string::npos ? held[0].id : held[1].id, good);
    http->poll();  // a goes on meanwhile and is saved and recorded
    ASSERT_EQ(record().size(), 1u);
    EXPECT_NE(record()[0].get<std::string>().find("/a/a.zip"), std::string::npos);
    step();
    step();
    // The retry fetched b only.
    auto again = http->held();
    // No version or list request was answered since the failure, so the retry goes on from the
    // list it already had. Pack a is passed over because its address is in the record.
    ASSERT_EQ(again.size(), 1u);
    EXPECT_NE(again[0].request.url.find("web/v.1.4.2.1/b/b.zip"), std::string::npos);
    test::writeZip(tmp / "b.zip", {{"b.txt", "B"}});
    good.body = test::readAll(tmp / "b.zip");
    http->reply(again[0].id, good);
    for (int i = 0; i < 5 && !result; ++i) step();
    ASSERT_TRUE(result && result->has_value());
    EXPECT_EQ(test::readAll(assets() / "a/a.txt"), "A");
    EXPECT_EQ(test::readAll(assets() / "b/b.txt"), "B");
}

// A server that has published nothing yet answers version 0: with nothing installed there is no
// game to start, so the first run is a failure to connect, never content ready.
TEST_F(UpdateManagerTest, AFirstRunMeetingAServerWithNoContentYetShowsTheAlertAndAsksAgain) {
    // Three forms of the same answer: the number 0, the text "0", and no version at all. None may
    // lead to a list request, nor to a completion.
    const json nothingPublished[] = {
        {{"contentVersion", 0}}, {{"contentVersion", "0"}}, {{"validAppVersion", "1.0"}}};
    begin();
    size_t alerts = 0;
    for (const json& reply : nothingPublished) {
        auto version = heldWith("version");
        ASSERT_TRUE(version) << reply;
        answerJson(version->id, reply);
        step();
        EXPECT_FALSE(result) << reply;
        EXPECT_EQ(sentWith("fileList"), 0) << reply;
        ASSERT_EQ(vexel::NativeAlert::shown().size(), ++alerts) << reply;
        EXPECT_EQ(vexel::NativeAlert::shown().back().title, "Connection error");
        // Long enough for the growing retry wait, and well under the 15 s limit, so that the new
        // version request is still waiting when the loop answers it.
        advance(5'000);  // the alert's button asks again
    }
    answerJson(heldWith("version")->id, {{"contentVersion", 2}});
    step();
    answerJson(heldWith("fileList")->id, json::object());
    for (int i = 0; i < 5 && !result; ++i) step();
    ASSERT_TRUE(result && result->has_value());
    // The server sent the number 2, but the result carries text, which the fixture's completion
    // relies on when it converts the version.
    EXPECT_EQ((**result)["version"], "2");
}

TEST_F(UpdateManagerTest, AServerThatStaysDownIsAskedAgainOnlyAfterEachAnswerAndLessOftenEachTime) {
    vexel::HttpResponse down;
    down.error = vexel::HttpError::Connect;
    // Answers the version request in flight with the failure; the alert's answer comes on the
    // loop's next pass.
    const auto failVersion = [&] {
        auto version = heldWith("version");
        ASSERT_TRUE(version);
        http->reply(version->id, down);
        http->poll();
        step();
    };
    begin();
    failVersion();
    ASSERT_EQ(vexel::NativeAlert::shown().size(), 1u);
    EXPECT_EQ(sentWith("version"), 2) << "the first answer tries again at once";
    int expectedSent = 2;
    // Two requests are out when the loop starts. After each further failure the count must hold
    // until just before the wait ends and grow by one just after it: 3 after 1 s, 4 after 2 s, 5
    // after 4 s.
    for (int waitMs : {1000, 2000, 4000}) {
        failVersion();
        advance(waitMs - 100);
        EXPECT_EQ(sentWith("version"), expectedSent) << "asked again before " << waitMs << " ms";
        advance(200);
        EXPECT_EQ(sentWith("version"), ++expectedSent) << "not asked again after " << waitMs << " ms";
    }
    // The waits double, and doubling 50 times would pass the range of an int, so the cap has to
    // hold for large counts as well as for the first count that reaches it.
    EXPECT_EQ(UpdateManager::retryDelayMs(7), UpdateManager::MAX_RETRY_DELAY_MS);
    EXPECT_EQ(UpdateManager::retryDelayMs(50), UpdateManager::MAX_RETRY_DELAY_MS);
}

TEST_F(UpdateManagerTest, WithoutAnAnswerTheFailedVersionIsNotAskedAgain) {
    // This presenter never calls its callback, as if the player left the alert open. The retry has
    // to hang on that answer and not on a timer.
    vexel::NativeAlert::setPresenter([](const vexel::AlertRequest&, vexel::NativeAlert::Callback) {});
    begin();
    vexel::HttpResponse down;
    down.error = vexel::HttpError::Connect;
    http->reply(heldWith("version")->id, down);
    http->poll();
    for (int i = 0; i < 30; ++i) step();
    // A minute also passes the 15 s version limit. It must not fire for a request that already
    // failed, or a second alert would be shown.
    advance(60'000);
    EXPECT_EQ(sentWith("version"), 1);
    EXPECT_EQ(vexel::NativeAlert::shown().size(), 1u);
}

TEST_F(UpdateManagerTest, AProgramKilledMidUpdateFetchesOnlyWhatItHadNotSaved) {
    test::writeZip(tmp / "a.zip", {{"a.txt", "A"}});
    test::writeZip(tmp / "b.zip", {{"b.txt", "B"}});
    auto pack = [&](const std::string& name) {
        vexel::HttpResponse r;
        r.status = 200;
        r.body = test::readAll(tmp / name);
        return r;
    };
    auto answerRun = [&] {
        answerJson(heldWith("version")->id, {{"contentVersion", 1}});
        step();
        answerJson(heldWith("fileList")->id, {{"1_1", "a/a.zip"}, {"1_2", "b/b.zip"}});
        step();
    };
    begin();
    answerRun();
    auto held = http->held();
    ASSERT_EQ(held.size(), 2u);
    http->reply(held[0].request.url.find("a/a.zip") != std::string::npos ? held[0].id : held[1].id,
                pack("a.zip"));
    // Polling without a frame stops the run at the exact point between saving and unpacking: the
    // zip is on disk and its address in the record, but its content is not there yet. The two
    // asserts below confirm this state.
    http->poll();  // a is saved and recorded; its unpacking waits for the next pass of the loop
    ASSERT_TRUE(fs::exists(assets() / "a/a.zip"));
    ASSERT_FALSE(fs::exists(assets() / "a/a.txt"));

    restart();  // killed: nothing of the old run goes on
    // The old client still holds the request for b. A new one makes sure that what is held later
    // was sent by the second run.
    http = std::make_shared<vexel::FakeHttpClient>();
    vexel::setHttpClient(http);
    begin();
    answerRun();
    held = http->held();
    // Pack a is in the record with its zip still on disk, so it is unpacked without being fetched.
    // Only b is asked for, and the update completes once both are in place.
    ASSERT_EQ(held.size(), 1u);
    EXPECT_NE(held[0].request.url.find("b/b.zip"), std::string::npos);
    http->reply(held[0].id, pack("b.zip"));
    for (int i = 0; i < 5 && !result; ++i) step();
    ASSERT_TRUE(result && result->has_value());
    EXPECT_EQ((**result)["version"], "1");
    EXPECT_EQ(test::readAll(assets() / "a/a.txt"), "A");
    EXPECT_EQ(test::readAll(assets() / "b/b.txt"), "B");
    EXPECT_EQ(record().size(), 2u);
}

TEST_F(UpdateManagerTest, DamagedRecordAndBadListEntriesAreRefusedNotFatal) {
    // Not valid JSON, and written before begin so that the manager meets it. It must count as an
    // empty record, not end the update.
    test::writeAll(tmp / "client" / "fileVersion.json", "{garbage");
    installContent(1);
    begin();
    answerJson(heldWith("version")->id, {{"contentVersion", 2}});
    step();
    // One entry of six is good. The others have a version that is no number, a path that is no
    // string, a path leading out of the folder, an absolute path, and an empty version. Bad
    // entries are dropped one by one, without failing the whole list.
    answerJson(heldWith("fileList")->id, {{"2_1", "ok.zip"},
                                          {"abc_2", "x.zip"},
                                          {"2_3", 5},
                                          {"2_4", "../up.zip"},
                                          {"2_5", "/abs.zip"},
                                          {"_6", "y.zip"}});
    step();
    auto held = http->held();
    ASSERT_EQ(held.size(), 1u);
    // The address is the base, the platform, "v." with the app version and the content version
    // joined by a dot, then the pack's path.
    EXPECT_EQ(held[0].request.url, std::string(kBase) + "web/v.1.4.2.2/ok.zip");
    EXPECT_EQ(UpdateManager::instance().filesTotal(), 1);
    EXPECT_FALSE(fs::exists(tmp / "client" / "up.zip"));
}

TEST_F(UpdateManagerTest, EverythingListedAlreadyUnpackedCompletesAtOnce) {
    const std::string base = std::string(kBase) + "web/v.1.4.2.1/";
    // Recorded addresses with no zip on disk mean packs already unpacked. Compare the killed run
    // above, where the zip was still there and had to be unpacked first. The addresses must match
    // in full, version included.
    test::writeAll(tmp / "client" / "fileVersion.json",
                   json{{"data", {base + "a.zip", base + "b/b.zip"}}}.dump());
    begin();
    answerJson(heldWith("version")->id, {{"contentVersion", 1}});
    step();
    answerJson(heldWith("fileList")->id, {{"1_1", "a.zip"}, {"1_2", "b/b.zip"}});
    step();
    ASSERT_TRUE(result && result->has_value());
    EXPECT_EQ((**result)["version"], "1");
    EXPECT_TRUE(http->held().empty());
}

TEST_F(UpdateManagerTest, APackWithoutAnnouncedSizeIsAFailedDownload) {
    startOnePackUpdate();
    auto pack = http->held();
    ASSERT_EQ(pack.size(), 1u);
    vexel::HttpResponse reply;
    reply.status = 200;
    reply.body = "PK....";
    // The status is 200 and a body came, yet the download counts as failed. With content installed
    // that skips the update, and the pack must not be recorded, or a later run would take it as
    // fetched.
    reply.headers = {{"Content-Length", "-1"}};
    http->reply(pack[0].id, reply);
    step();
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->has_value());
    EXPECT_EQ(record().size(), 0u);
}

TEST_F(UpdateManagerTest, AVersionTheServiceCannotPublishIsRefusedAndALaterGoodOneApplies) {
    // The limit lies between 999999999, accepted at the end of this test, and 1000000000. Text
    // must be a number as a whole, so "12abc" is not read as 12, and 2.5 is not cut down to 2.
    const json refused[] = {99999999999, 1000000000,    -1,           2.5, 1e30, "abc",
                            "12abc",     "99999999999", json::array()};
    for (const auto& version : refused) {
        installContent(3);
        restart();
        http = std::make_shared<vexel::FakeHttpClient>();
        vexel::setHttpClient(http);
        http->respondText(std::string(kBase) + "update.php", json{{"contentVersion", version}}.dump());
        begin();
        for (int i = 0; i < 5 && !result; ++i) step();
        ASSERT_TRUE(result) << version;
        EXPECT_FALSE(result->has_value()) << version;  // the game starts on what it has
        EXPECT_EQ(sentWith("fileList"), 0) << version;
        EXPECT_NE(log().find("refused content version"), std::string::npos) << version;
        // Drops the value held in memory, so the check reads what is really in storage: still 3.
        VersionGame::resetForTests();
        VersionGame::setAppVersionForTests("1.4.2");
        EXPECT_EQ(VersionGame::getContentVersion(), 3) << version;  // as stored, never raised
    }
    // The next start meets a good reply and updates.
    restart();
    http = std::make_shared<vexel::FakeHttpClient>();
    vexel::setHttpClient(http);
    begin();
    answerJson(heldWith("version")->id, {{"contentVersion", 999999999}});
    step();
    answerJson(heldWith("fileList")->id, json::object());
    step();
    ASSERT_TRUE(result && result->has_value());
    EXPECT_EQ((**result)["version"], "999999999");
    EXPECT_EQ(VersionGame::getContentVersion(), 999999999);
}

TEST_F(UpdateManagerTest, ADownloadThatStopsSendingIsGivenUpAfterTheStallTime) {
    constexpr int kStallMs = 1500;
    const int kept = UpdateManager::downloadStallMs;
    UpdateManager::downloadStallMs = kStallMs;
    // Puts the static limit back when the test ends, also when a failed ASSERT leaves it early;
    // otherwise later tests would run with 1500 ms.
    struct Restore {
        int value;
        ~Restore() { UpdateManager::downloadStallMs = value; }
    } restore{kept};
    for (const bool atThePack : {true, false}) {
        SCOPED_TRACE(atThePack ? "the pack" : "the file list");
        restart();
        Log::resetForTests();
        http = std::make_shared<vexel::FakeHttpClient>();
        vexel::setHttpClient(http);
        if (atThePack) {
            startOnePackUpdate();
        } else {
            installContent(1);
            begin();
            answerJson(heldWith("version")->id, {{"contentVersion", 2}});
            step();
        }
        ASSERT_EQ(http->held().size(), 1u);  // never answered, no byte ever comes
        // Bytes keep it alive: a second short of the limit after the last one, nothing is given up.
        advance(kStallMs - 500);
        http->progress(http->held().front().id, 10, 100);
        advance(kStallMs - 500);
        EXPECT_FALSE(result) << "given up although bytes came";
        advance(1'000);  // the stall is checked once a second of game time
        ASSERT_TRUE(result);
        EXPECT_FALSE(result->has_value());  // the installed content starts at once
        EXPECT_TRUE(http->held().empty());
        EXPECT_NE(log().find("UpdateLoader no data for 1500 ms, given up"), std::string::npos);
        EXPECT_NE(log().find("Error=Stalled"), std::string::npos);
        EXPECT_TRUE(vexel::NativeAlert::shown().empty());
    }
}

// Needs no fixture, because the mapping works on the path alone and both sides start from the same
// data folder. In "ios/android/web/SD/MD/a.zip" all five folders are dropped and "a.zip" is left.
TEST(UpdateManagerLocalFile, FolderNamesOfPlatformsAndScalesAreLeftOutUnsafePathsRefused) {
    const fs::path root = vexel::StorageFolder::instance().dataDir() / "assets";
    struct Case {
        std::string path;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"textures/HD/ingame/ingame.zip", "textures/ingame/ingame.zip"},
        {"ios/android/web/SD/MD/a.zip", "a.zip"},
        {"textures/hd/Sd/x.zip", "textures/hd/Sd/x.zip"},  // the exact case only
        {"textures/HD", "textures/HD"},                    // a file named HD keeps its name
        {"data/SDK/x.zip", "data/SDK/x.zip"},
        {"/abs/x.zip", std::nullopt},
        {"a/../b.zip", std::nullopt},
        {"../x.zip", std::nullopt},
        {"a//b.zip", std::nullopt},
        {"a/./b.zip", std::nullopt},
        {"a\\..\\b.zip", std::nullopt},
        {"a/", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        auto file = UpdateManager::localFileFor(c.path);
        // Refusal is an empty optional, not a corrected path: "a/../b.zip" does not become
        // "b.zip". Empty, "." and ".." parts, backslashes, a leading or trailing slash and an
        // empty path are all refused.
        if (!c.expected) {
            EXPECT_FALSE(file) << c.path;
        } else {
            ASSERT_TRUE(file) << c.path;
            EXPECT_EQ(*file, root / *c.expected) << c.path;
        }
    }
}

}  // namespace
}  // namespace nestora
