// The content update against the real update service on loopback.
#include <gtest/gtest.h>

#include <fstream>

#include "server/http/HttpFront.h"
#include "server/update/UpdateService.h"
#include "tests/game/net/update/UpdateFixture.h"
#include "tests/support/PackFixture.h"
#include "vexel/net/CurlHttpClient.h"

namespace nestora {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class UpdateFlowTest : public test::UpdateFixture {
protected:
    void SetUp() override {
        UpdateFixture::SetUp();
        vexel::setHttpClient(std::make_shared<vexel::CurlHttpClient>());
        onLoopback = true;
        writeContent("music one", 1);
        startServer();
    }
    void TearDown() override {
        stopServer();
        UpdateFixture::TearDown();
    }
    // Five packs; an SD client gets four of them.
    void writeContent(const std::string& music, int version) {
        packs.clear();
        packs
            .zip("data/figures/figures.zip", {{"money.json", "{\"coins\":300}"},
                                              {"README", "not a content file"},
                                              {"../../escape.json", "{}"}})
            .zip("textures/SD/gui_mob/gui_mob.zip",
                 {{"GUI_1_SD.xml", "<TextureAtlas/>"}, {"GUI_1_SD.png", "sd pixels"}}, "SD")
            .zip("textures/HD/gui_mob/gui_mob.zip", {{"GUI_1_HD.png", "hd pixels"}}, "HD")
            .zip("localization/localization.zip",
                 {{"ru.xml", "<LocalizationText/>"}, {"eng.xml", "<LocalizationText/>"}});
        packs.zip("music/music.zip", {{"MAIN_THEME.mp3", music}});
        packs.write(version);
    }
    // A server start: publishes the content build when it is new.
    void startServer() {
        front = std::make_unique<server::HttpFront>([](const std::string&) {});
        server::ServerOptions options;
        options.dataDir = tmp / "server";
        options.contentDir = packs.folder();
        history = server::registerUpdateService(*front, options, [](const std::string&) {});
        ASSERT_GT(front->start("127.0.0.1", 0), 0);
        UrlManager::setServerUrl("http://127.0.0.1:" + std::to_string(front->port()));
    }
    void stopServer() {
        if (front) front->stop();
        front.reset();
    }
    void restartServer() {
        stopServer();
        startServer();
    }
    void update() {
        begin(IpManager::getUpdateIp());
        ASSERT_TRUE(runUntilDone()) << log();
    }
    int requestsFor(const std::string& fragment) const {
        int n = 0;
        std::string text = log();
        for (size_t at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1)) ++n;
        return n;
    }

    test::PackSet packs{tmp / "packs"};
    std::unique_ptr<server::HttpFront> front;
    std::shared_ptr<server::ContentHistory> history;
};

TEST_F(UpdateFlowTest, EmptyFolderGetsEveryPackThenNothingThenOnlyWhatChanged) {
    update();
    ASSERT_TRUE(result->has_value());
    EXPECT_EQ((**result)["version"], "1");
    EXPECT_TRUE(started);
    EXPECT_EQ(VersionGame::getContentVersion(), 1);

    // Unpacked in place, scale folder dropped, folders' entries and files without "." left out.
    EXPECT_EQ(test::readAll(assets() / "data/figures/money.json"), "{\"coins\":300}");
    EXPECT_FALSE(fs::exists(assets() / "data/figures/README"));
    EXPECT_FALSE(fs::exists(assets() / "escape.json"));
    EXPECT_FALSE(fs::exists(assets() / "data/escape.json"));
    EXPECT_EQ(test::readAll(assets() / "textures/gui_mob/GUI_1_SD.png"), "sd pixels");
    EXPECT_FALSE(fs::exists(assets() / "textures/gui_mob/GUI_1_HD.png"));
    EXPECT_EQ(test::readAll(assets() / "music/MAIN_THEME.mp3"), "music one");
    for (const auto& entry : fs::recursive_directory_iterator(assets()))
        EXPECT_NE(entry.path().extension(), ".zip") << entry.path();

    json recorded = record();
    ASSERT_EQ(recorded.size(), 4u);
    for (const auto& url : recorded) {
        EXPECT_EQ(url.get<std::string>().find(IpManager::getUpdateIp() + "web/v.1.4.2.1/"), 0u) << url;
        EXPECT_EQ(url.get<std::string>().find('?'), std::string::npos) << url;
    }

    // Downloads first; each unpack notice k of 4 comes once at least k packs are fully down.
    ASSERT_FALSE(notices.empty());
    EXPECT_EQ(notices.front().kind, "zip");
    double downloaded = 0;
    int unpacked = 0;
    for (const auto& n : notices) {
        if (n.kind == "zip") downloaded = n.value;
        if (n.kind != "unzip") continue;
        ++unpacked;
        EXPECT_DOUBLE_EQ(n.value, unpacked / 4.0);
        EXPECT_GE(downloaded * 4 + 1e-9, unpacked);
    }
    EXPECT_EQ(unpacked, 4);
    EXPECT_DOUBLE_EQ(downloaded, 1.0);
    EXPECT_EQ(count("text"), 4);       // one "downloading" text per finished download
    EXPECT_EQ(unzipsAtCompletion, 3);  // the last pack's notice follows the completion

    // The next start finds nothing newer.
    restart();
    update();
    EXPECT_FALSE(result->has_value());
    EXPECT_FALSE(started);
    EXPECT_EQ(count("zip"), 0);
    EXPECT_EQ(record().size(), 4u);

    // A new content build with only the music changed: only that pack is fetched.
    writeContent("music two", 1);
    restartServer();
    restart();
    update();
    ASSERT_TRUE(result->has_value());
    EXPECT_EQ((**result)["version"], "2");
    EXPECT_EQ(test::readAll(assets() / "music/MAIN_THEME.mp3"), "music two");
    recorded = record();
    ASSERT_EQ(recorded.size(), 5u);
    EXPECT_EQ(recorded.back(), IpManager::getUpdateIp() + "web/v.1.4.2.2/music/music.zip");
    EXPECT_EQ(count("unzip"), 1);
    EXPECT_EQ(VersionGame::getContentVersion(), 2);
}

TEST_F(UpdateFlowTest, AKilledRunResumesWithoutFetchingWhatItHadSaved) {
    // The killed run had saved the figures pack (still waiting to be unpacked) and had saved
    // and unpacked the localisation pack.
    const std::string base = IpManager::getUpdateIp() + "web/v.1.4.2.1/";
    test::writeZip(assets() / "data/figures/figures.zip", {{"money.json", "saved before the kill"}});
    test::writeAll(
        tmp / "client" / "fileVersion.json",
        json{{"data", {base + "data/figures/figures.zip", base + "localization/localization.zip"}}}.dump());

    update();
    ASSERT_TRUE(result->has_value());
    EXPECT_EQ((**result)["version"], "1");
    EXPECT_EQ(test::readAll(assets() / "data/figures/money.json"), "saved before the kill");
    EXPECT_FALSE(fs::exists(assets() / "localization/ru.xml"));
    EXPECT_EQ(requestsFor("UpdateLoader request " + base), 2);  // textures and music only
    EXPECT_EQ(count("unzip"), 3);
    EXPECT_EQ(record().size(), 4u);
}

TEST_F(UpdateFlowTest, ADamagedPackFailsIsForgottenAndIsFetchedAgainNextTime) {
    update();  // version 1 installed
    ASSERT_TRUE(result->has_value());

    // The service refuses a build with a damaged pack, so the damage comes on the way.
    writeContent("music two", 1);
    restartServer();
    auto served = history->packFile(2, "music/music.zip");
    ASSERT_TRUE(served);
    test::writeAll(*served, "PK this is no zip at all");
    restart();
    update();
    EXPECT_FALSE(result->has_value());  // content is there: the game starts with what it has
    const std::string music = IpManager::getUpdateIp() + "web/v.1.4.2.2/music/music.zip";
    EXPECT_FALSE(fs::exists(assets() / "music/music.zip"));
    for (const auto& url : record()) EXPECT_NE(url, music);
    EXPECT_NE(log().find("pack could not be unpacked"), std::string::npos);
    EXPECT_EQ(VersionGame::getContentVersion(), 1);
    EXPECT_EQ(test::readAll(assets() / "music/MAIN_THEME.mp3"), "music one");

    restart();
    Log::resetForTests();
    update();
    EXPECT_EQ(requestsFor("UpdateLoader request " + music), 1);
}

// A data folder that cannot take a file (a file stands where a folder must be, which no
// permission of the test's user can get round).
TEST_F(UpdateFlowTest, ADataFolderThatCannotBeWrittenIsToldOnceAndNothingIsFetchedAgain) {
    struct Case {
        const char* what;
        const char* blocked;  // made a file (or a folder) so that writing there fails
        bool asFolder;
        const char* pack;
    };
    const Case cases[] = {
        {"saving the downloaded pack", "data", false, "data/figures/figures.zip"},
        {"unpacking the pack", "localization/ru.xml", true, "localization/localization.zip"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        Log::resetForTests();
        vexel::NativeAlert::reset();
        vexel::FrameLoop::resetInstance();
        pump = vexel::FrameLoop::instance().addPump([] { vexel::httpClient().poll(); });
        fs::remove_all(assets());
        fs::remove(tmp / "client" / "fileVersion.json");
        if (c.asFolder) {
            fs::create_directories(assets() / c.blocked);
        } else {
            test::writeAll(assets() / c.blocked, "a file where a folder belongs");
        }
        begin(IpManager::getUpdateIp());
        for (int i = 0; i < 600 && vexel::NativeAlert::shown().empty(); ++i) step();
        for (int i = 0; i < 60; ++i) step();
        ASSERT_EQ(vexel::NativeAlert::shown().size(), 1u);
        EXPECT_EQ(vexel::NativeAlert::shown()[0].title, "Cannot save the game files");
        EXPECT_NE(log().find("local disk failure, no more downloads this run"), std::string::npos);
        EXPECT_EQ(log().find("Connection Error"), std::string::npos);
        EXPECT_EQ(requestsFor("UpdateLoader request " + IpManager::getUpdateIp() + "web/v.1.4.2.1/" + c.pack),
                  1);
        for (const auto& url : record()) EXPECT_EQ(url.get<std::string>().find(c.pack), std::string::npos);
        for (const auto& n : notices) {  // the bar never shows full
            if (n.kind == "unzip") {
                EXPECT_LT(n.value, 1.0);
            }
        }
        EXPECT_FALSE(result.has_value());  // nothing to start on: the alert ends the program
        EXPECT_TRUE(vexel::FrameLoop::instance().exitRequested());
        EXPECT_EQ(VersionGame::getContentVersion(), 0);
    }
}

TEST_F(UpdateFlowTest, WithContentInstalledADiskFailureStartsTheGameOnItAtOnce) {
    update();  // version 1 installed
    writeContent("music two", 1);
    restartServer();
    restart();
    fs::remove_all(assets() / "music");
    test::writeAll(assets() / "music", "a file where a folder belongs");
    update();
    EXPECT_FALSE(result->has_value());
    EXPECT_EQ(VersionGame::getContentVersion(), 1);
    ASSERT_EQ(vexel::NativeAlert::shown().size(), 1u);
    EXPECT_EQ(vexel::NativeAlert::shown()[0].title, "Cannot save the game files");
    for (int i = 0; i < 30; ++i) step();
    EXPECT_FALSE(vexel::FrameLoop::instance().exitRequested());
}

TEST_F(UpdateFlowTest, FullDiskSavesNothingAndItsAlertEndsTheProgram) {
    vexel::StorageFolder::instance().setFreeSpaceOverride(100);  // smaller than any pack
    begin(IpManager::getUpdateIp());
    for (int i = 0; i < 600 && vexel::NativeAlert::shown().empty(); ++i) step();
    ASSERT_EQ(vexel::NativeAlert::shown().size(), 1u);
    EXPECT_EQ(vexel::NativeAlert::shown()[0].title, "Not enough disk space");
    EXPECT_NE(log().find("[AssetsCache] Disk is full"), std::string::npos);
    for (int i = 0; i < 30; ++i) step();
    EXPECT_TRUE(vexel::FrameLoop::instance().exitRequested());
    EXPECT_EQ(vexel::NativeAlert::shown().size(), 1u);  // one alert, whatever else finished
    EXPECT_FALSE(result.has_value());
    EXPECT_EQ(record().size(), 0u);
    EXPECT_FALSE(fs::exists(assets() / "data"));
}

// The content build of this tree, served and installed whole: every file of the packs of this
// scale lands in place with its bytes.
class UpdateBuiltContentTest : public test::UpdateFixture {};

TEST_F(UpdateBuiltContentTest, EveryFileOfTheBuildArrivesInPlace) {
    server::HttpFront front([](const std::string&) {});
    if (!serveBuiltContent(front)) GTEST_SKIP() << "no content build";
    const fs::path packsDir = fs::path(NESTORA_BINARY_DIR) / "packs";
    begin(IpManager::getUpdateIp());
    ASSERT_TRUE(runUntilDone()) << log();
    ASSERT_TRUE(result->has_value());

    auto manifest = json::parse(test::readAll(packsDir / "manifest.json"));
    int checked = 0;
    for (const auto& pack : manifest["packs"]) {
        if (!pack["scale"].is_null() && pack["scale"] != "SD") continue;
        for (const auto& file : pack["files"]) {
            std::string path = file["path"];
            auto local = UpdateManager::localFileFor(path);
            ASSERT_TRUE(local) << path;
            std::string expected = file["md5"];
            EXPECT_EQ(test::md5Of(test::readAll(*local)), expected) << path;
            ++checked;
        }
    }
    EXPECT_GT(checked, 0);
    front.stop();
}

}  // namespace
}  // namespace nestora
