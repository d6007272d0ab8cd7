/*
 * Checks how builds of content packs become numbered versions in a data folder, and how those
 * versions are then served. The fixture writes two small builds into the same packs folder, one
 * over the other, so a test publishes the first before it builds the second. The tests call
 * publish() and then ask for the newest number, a pack's file or the list of packs a client lacks.
 * The later fixture puts an HTTP server in front of the same history and asks the same questions
 * through URLs.
 */
#include "server/update/ContentHistory.h"

#include <algorithm>

#include <gtest/gtest.h>
#include <httplib.h>

#include "server/update/UpdateService.h"
#include "tests/support/PackFixture.h"
#include "tests/support/TempDir.h"

namespace nestora::server {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class ContentHistoryTest : public ::testing::Test {
protected:
    // Version 1 of a small content: one pack for all, one per scale, one under a platform folder.
    void buildFirst() {
        // Cleared first, because the set keeps what earlier calls added. The last argument of
        // zip() is the scale; the music pack has none and is tied to its platform by the folder in
        // its path.
        packs.clear();
        packs.zip("data/figures/figures.zip", {{"money.json", "{\"coins\":1}"}})
            .zip("textures/SD/gui/gui.zip", {{"GUI_1_SD.png", "sd"}}, "SD")
            .zip("textures/HD/gui/gui.zip", {{"GUI_1_HD.png", "hd"}}, "HD")
            .zip("music/android/music.zip", {{"a.mp3", "droid"}})
            .write(1);
    }
    // Against the first build, the SD pack has other bytes, the localization pack is new and the
    // music pack is gone, while figures and HD stay the same. The default number repeats that of
    // the first build, so a test can see what happens when a build forgets to raise it.
    void buildSecond(int contentVersion = 1) {
        packs.clear();
        packs.zip("data/figures/figures.zip", {{"money.json", "{\"coins\":1}"}})
            .zip("textures/SD/gui/gui.zip", {{"GUI_1_SD.png", "sd changed"}}, "SD")
            .zip("textures/HD/gui/gui.zip", {{"GUI_1_HD.png", "hd"}}, "HD")
            .zip("localization/localization.zip", {{"ru.xml", "<x/>"}})
            .write(contentVersion);
    }
    // Log lines are collected here, so that a test can count them; histories opened in one test
    // share the list.
    std::vector<std::string> quiet;
    ContentHistory::LogFn log() {
        return [this](const std::string& line) { quiet.push_back(line); };
    }
    test::TempDir tmp;
    test::PackSet packs{tmp / "packs"};
};

TEST_F(ContentHistoryTest, ANewTreeBecomesANewVersionKeepingOnlyChangedPacks) {
    buildFirst();
    ContentHistory history(tmp / "data", log());
    ASSERT_TRUE(history.publish(packs.folder()));
    EXPECT_EQ(history.latest(), 1);
    // True here means that the build is in the history, not that a new version was made.
    ASSERT_TRUE(history.publish(packs.folder()));  // the same build again publishes nothing
    EXPECT_EQ(history.latest(), 1);

    buildSecond();  // same content version, different tree
    ASSERT_TRUE(history.publish(packs.folder()));
    // The manifest still says 1, which is taken, so the changed tree gets the next number.
    EXPECT_EQ(history.latest(), 2);
    auto v2 = history.at(2);
    ASSERT_TRUE(v2);
    EXPECT_EQ(v2->changed,
              (std::vector<std::string>{"textures/SD/gui/gui.zip", "localization/localization.zip"}));
    EXPECT_EQ(v2->removed, (std::vector<std::string>{"music/android/music.zip"}));
    // An unchanged pack is not copied into the new version's folder; look-ups for version 2 find
    // it in the folder of version 1.
    EXPECT_FALSE(fs::exists(tmp / "data" / "content" / "2" / "data/figures/figures.zip"));
    EXPECT_TRUE(fs::exists(tmp / "data" / "content" / "2" / "textures/SD/gui/gui.zip"));

    // Each version's pack is served as it was then, from wherever it was kept.
    auto old = history.packFile(1, "textures/SD/gui/gui.zip");
    auto now = history.packFile(2, "textures/SD/gui/gui.zip");
    ASSERT_TRUE(old && now);
    // The packs folder now holds the second build alone, so the old bytes can come only from the
    // history's own copy.
    EXPECT_NE(test::readAll(*old), test::readAll(*now));
    EXPECT_EQ(history.packFile(2, "data/figures/figures.zip"),
              history.packFile(1, "data/figures/figures.zip"));
    EXPECT_FALSE(history.packFile(2, "music/android/music.zip"));
    // Version 5 was never published; a number above the newest is answered with the newest, here
    // 2.
    EXPECT_EQ(history.packFile(5, "localization/localization.zip"),
              history.packFile(2, "localization/localization.zip"));

    // A server started again reads the same history.
    ContentHistory again(tmp / "data", log());
    // Nothing is published through this object: the number comes from the data folder.
    EXPECT_EQ(again.latest(), 2);
    EXPECT_EQ(again.fileList(0, 2, "SD", "web"), history.fileList(0, 2, "SD", "web"));
}

// Instances share the data folder: one that was running when another published a newer build
// serves that build too, and goes on serving what it had when the file it finds is damaged.
TEST_F(ContentHistoryTest, AnInstanceServesWhatAnotherPublishedAfterItStarted) {
    buildFirst();
    ContentHistory running(tmp / "data", log());
    ASSERT_TRUE(running.publish(packs.folder()));
    ASSERT_EQ(running.latest(), 1);

    buildSecond();
    ContentHistory startedLater(tmp / "data", log());
    ASSERT_TRUE(startedLater.publish(packs.folder()));
    // `running` published only the first build, so it must have read the other instance's result
    // from the shared folder.
    EXPECT_EQ(running.latest(), 2);
    EXPECT_EQ(running.fileList(1, 2, "SD", "web"), startedLater.fileList(1, 2, "SD", "web"));
    EXPECT_FALSE(running.fileList(1, 2, "SD", "web").empty());
    const auto pack = running.packFile(2, "localization/localization.zip");
    ASSERT_TRUE(pack);
    EXPECT_EQ(pack, startedLater.packFile(2, "localization/localization.zip"));

    // Cut off in the middle of the list, as a half-written file would be.
    test::writeAll(tmp / "data" / "content" / "history.json", "{\"versions\": [");
    // The versions read earlier stay in memory, so damage on disk does not take the number back.
    EXPECT_EQ(running.latest(), 2);
    EXPECT_TRUE(running.packFile(2, "localization/localization.zip"));
    EXPECT_EQ(
        std::count_if(quiet.begin(), quiet.end(),
                      [](const std::string& line) { return line.find("unreadable") != std::string::npos; }),
        1);  // once, not at every look-up
}

TEST_F(ContentHistoryTest, FileListNamesWhatChangedSinceTheClientsVersionForItsScaleAndPlatform) {
    buildFirst();
    ContentHistory history(tmp / "data", log());
    ASSERT_TRUE(history.publish(packs.folder()));
    buildSecond();
    ASSERT_TRUE(history.publish(packs.folder()));

    // `from` is the version the client has, 0 for none, and `to` the one it wants. A key in
    // `expected` joins the version in which the pack last changed to its place among that
    // version's packs for this client. From 0 to 2 with HD, figures and the HD pack are 1_1 and
    // 1_2, and localization is 2_1. With SD, the gui pack appears once, as 2_2, since its version
    // 1 copy is out of date. Places follow the order of the paths, not the order in which the
    // build added the packs.
    struct Case {
        int from, to;
        std::string textures, platform;
        json expected;
    };
    const Case cases[] = {
        {0,
         2,
         "SD",
         "web",
         {{"1_1", "data/figures/figures.zip"},
          {"2_1", "localization/localization.zip"},
          {"2_2", "textures/SD/gui/gui.zip"}}},
        {0,
         2,
         "HD",
         "web",
         {{"1_1", "data/figures/figures.zip"},
          {"1_2", "textures/HD/gui/gui.zip"},
          {"2_1", "localization/localization.zip"}}},
        {1, 2, "SD", "web", {{"2_1", "localization/localization.zip"}, {"2_2", "textures/SD/gui/gui.zip"}}},
        {1, 2, "HD", "web", {{"2_1", "localization/localization.zip"}}},
        {2, 2, "SD", "web", json::object()},
        // Version 1 as it stood: the android pack only for android clients.
        {0, 1, "SD", "web", {{"1_1", "data/figures/figures.zip"}, {"1_2", "textures/SD/gui/gui.zip"}}},
        {0, 1, "MD", "android", {{"1_1", "data/figures/figures.zip"}, {"1_2", "music/android/music.zip"}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(history.fileList(c.from, c.to, c.textures, c.platform), c.expected)
            << c.from << "->" << c.to << " " << c.textures << " " << c.platform;
    }
}

TEST_F(ContentHistoryTest, ABuildWithANewerNumberKeepsItAndBadBuildsAreRefused) {
    buildFirst();
    ContentHistory history(tmp / "data", log());
    ASSERT_TRUE(history.publish(packs.folder()));
    // 7 is above the newest version, so it is kept as it is; the history jumps from 1 to 7 and
    // numbers may have gaps.
    buildSecond(7);
    ASSERT_TRUE(history.publish(packs.folder()));
    EXPECT_EQ(history.latest(), 7);

    // A pack whose bytes are not what the manifest says.
    packs.clear();
    packs.zip("data/figures/figures.zip", {{"money.json", "{}"}}).write(8);
    // Written after the manifest, which therefore still describes the earlier bytes.
    test::writeAll(packs.folder() / "data/figures/figures.zip", "tampered");
    EXPECT_FALSE(history.publish(packs.folder()));
    // A pack path that leaves the folder.
    packs.clear();
    packs.raw("../outside.zip", "x").write(9);
    EXPECT_FALSE(history.publish(packs.folder()));
    // No build at all.
    EXPECT_FALSE(history.publish(tmp / "nothing"));
    // None of the three refusals used up a number or changed what is served.
    EXPECT_EQ(history.latest(), 7);
    // Neither a path that climbs out of the version's folder nor an absolute one gives a file,
    // even where such a file exists, as history.json does.
    EXPECT_FALSE(history.packFile(7, "../history.json"));
    EXPECT_FALSE(history.packFile(7, "/etc/passwd"));
}

TEST_F(ContentHistoryTest, DamagedHistoryIsSetAsideAndANewOneStarts) {
    // Must be in place before the history is opened. A newly opened history has no earlier
    // versions in memory to fall back on, unlike a running one.
    test::writeAll(tmp / "data" / "content" / "history.json", "{not json");
    buildFirst();
    ContentHistory history(tmp / "data", log());
    // 0 stands for no version at all, so the next build can become 1.
    EXPECT_EQ(history.latest(), 0);
    EXPECT_TRUE(fs::exists(tmp / "data" / "content" / "history.json.damaged"));
    ASSERT_TRUE(history.publish(packs.folder()));
    EXPECT_EQ(history.latest(), 1);
}

// The history's fixture with a live server on top. The base's members outlive those declared here,
// so the log list is still there while the server is being destroyed.
class UpdateServiceTest : public ContentHistoryTest {
protected:
    void SetUp() override {
        buildFirst();
        ServerOptions options;
        options.dataDir = tmp / "data";
        options.contentDir = packs.folder();
        // Publishes the build in contentDir as well as adding the routes, which is why the tests
        // find version 1 without calling publish(). It comes before start(), so the first request
        // already finds its route.
        history = registerUpdateService(front, options, [this](const std::string& l) { quiet.push_back(l); });
        // Port 0 lets the system pick a free one, so parallel test runs do not collide;
        // front.port() tells which.
        ASSERT_GT(front.start("127.0.0.1", 0), 0);
        client = std::make_unique<httplib::Client>("127.0.0.1", front.port());
    }
    HttpFront front;
    std::shared_ptr<ContentHistory> history;
    std::unique_ptr<httplib::Client> client;
};

TEST_F(UpdateServiceTest, AnswersVersionListPacksAndAddressList) {
    auto version = client->Get("/assets/mobile_assets/update.php?version=&build=0.1.0&platform=web&rev=1");
    ASSERT_TRUE(version);
    EXPECT_EQ(version->status, 200);
    auto v = json::parse(version->body);
    EXPECT_EQ(v["contentVersion"], 1);
    EXPECT_EQ(v["validAppVersion"], minimumAppVersion());

    // v0 and v1 are the `from` and `to` of fileList(), and the answer has the same keys.
    auto list = client->Get(
        "/assets/mobile_assets/update.php?fileList=&build=0.1.0&v0=0&v1=1&platform=web&textures=HD");
    ASSERT_TRUE(list);
    EXPECT_EQ(json::parse(list->body),
              (json{{"1_1", "data/figures/figures.zip"}, {"1_2", "textures/HD/gui/gui.zip"}}));

    // The folder after the platform joins the build and the content version: v.0.1.0.1 is build
    // 0.1.0 with content 1.
    auto pack = client->Get("/assets/mobile_assets/web/v.0.1.0.1/textures/HD/gui/gui.zip");
    ASSERT_TRUE(pack);
    EXPECT_EQ(pack->status, 200);
    EXPECT_EQ(pack->body, test::readAll(packs.folder() / "textures/HD/gui/gui.zip"));
    EXPECT_EQ(pack->get_header_value("Content-Length"), std::to_string(pack->body.size()));

    // In turn: a pack that is not in the version, content version 0, a path climbing out through
    // %2E%2E (an escaped ".."), and an unknown platform. They get the same 404.
    for (const char* missing : {"/assets/mobile_assets/web/v.0.1.0.1/nothing.zip",
                                "/assets/mobile_assets/web/v.0.1.0.0/data/figures/figures.zip",
                                "/assets/mobile_assets/web/v.0.1.0.1/%2E%2E/%2E%2E/content/history.json",
                                "/assets/mobile_assets/desktop/v.0.1.0.1/data/figures/figures.zip"}) {
        auto r = client->Get(missing);
        ASSERT_TRUE(r) << missing;
        EXPECT_EQ(r->status, 404) << missing;
    }
    // A version that is not a number is the client's mistake and gets 400, not an empty list that
    // would read as "up to date".
    auto bad = client->Get("/assets/mobile_assets/update.php?fileList=&v0=abc");
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->status, 400);

    auto urls = client->Get("/nestora_mob_server/urlList.json");
    ASSERT_TRUE(urls);
    auto tables = json::parse(urls->body);
    // The table's addresses carry no scheme, just host and port followed by the path, and they
    // lead back to this server.
    const std::string host = "127.0.0.1:" + std::to_string(front.port());
    EXPECT_EQ(tables["cdn_script_asset"]["prod"], host + "/assets/mobile_assets/");
    EXPECT_EQ(tables["domainMobServer"]["prod"], host + "/nestora_mob_server");
    EXPECT_EQ(tables["domain"]["prod"]["default"], host + "/nestora_mobile");
    EXPECT_EQ(urls->body.find('<'), std::string::npos);
}

}  // namespace
}  // namespace nestora::server
