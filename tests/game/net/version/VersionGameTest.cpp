/*
 * Checks the numbers that dotted version texts become, and the record of installed content kept in
 * a key-value store. The store tests write through a setter or straight into the store, call
 * reload(), then read through the getters, so the answers come from the saved record. A missing,
 * empty or foreign application version in that record turns the content version into 0.
 */
#include "game/net/version/VersionGame.h"

#include <gtest/gtest.h>

#include "game/mobile/Config.h"
#include "tests/game/net/update/UpdateFixture.h"
#include "tests/support/PackFixture.h"

namespace nestora {
namespace {

namespace fs = std::filesystem;

TEST(VersionGameValue, PartsFromTheRightTimesPowersOfAThousand) {
    struct Case {
        const char* text;
        int32_t value;
    };
    // The last part counts 1, the one before it 1,000, the next 1,000,000: "1.2.3" is 1,000,000 +
    // 2,000 + 3. Empty or non-numeric parts count 0 but keep their place, so "1..2" is 1,000,002.
    // Four parts can leave the range: 3,000,000,000 less 2^32 is -1,294,967,296.
    const Case cases[] = {
        {"1.2.3", 1'002'003},
        {"1.10", 1'010},
        {"", 0},
        {"1.2.0", 1'002'000},
        {"1.3", 1'003},
        {"1.2.beta", 1'002'000},
        {"7", 7},
        {"1..2", 1'000'002},
        {"x.5", 5},
        {"3.0.0.0", -1'294'967'296},  // 3 * 10^9 wraps as a 32-bit sum
    };
    for (const auto& c : cases) EXPECT_EQ(VersionGame::versionValue(c.text), c.value) << c.text;
}

class VersionGameTest : public test::UpdateFixture {
protected:
    vexel::KeyValueStore& store() { return vexel::StoreDirectory::instance().open("quoddle_contentVersion"); }
    // A new start: the record is read again from disk.
    void reload() {
        // Flushed first, so that values a test has just set are on disk before the restart reads
        // them.
        vexel::StoreDirectory::flushShared();
        restart();
    }
};

TEST_F(VersionGameTest, StoredVersionSurvivesARestartAndNamesTheVersionText) {
    EXPECT_EQ(VersionGame::getContentVersion(), 0);
    EXPECT_EQ(VersionGame::toString(), "v.1.4.2.0");
    VersionGame::setContentVersion(37);
    reload();
    EXPECT_EQ(VersionGame::getContentVersion(), 37);
    EXPECT_EQ(VersionGame::toString(), "v.1.4.2.37");
    EXPECT_EQ(store().get("appVersion"), nlohmann::json("1.4.2"));
}

TEST_F(VersionGameTest, RecordOfAnotherApplicationVersionDropsTheContent) {
    test::writeAll(assets() / "data" / "x.json", "{}");
    VersionGame::setContentVersion(12);
    reload();
    VersionGame::setAppVersionForTests("1.5.0");
    // The record says 1.4.2 and the program now 1.5.0, so the read gives 0, and the asset folder
    // and the store's keys are gone.
    EXPECT_EQ(VersionGame::getContentVersion(), 0);
    EXPECT_FALSE(fs::exists(assets()));
    EXPECT_TRUE(store().keys().empty());
}

TEST_F(VersionGameTest, IncompleteRecordsAreIgnoredAndTheContentStays) {
    test::writeAll(assets() / "data" / "x.json", "{}");
    const nlohmann::json records[] = {
        {{"contentVersion", 0}, {"appVersion", "1.4.2"}},
        {{"contentVersion", 5}},
        {{"contentVersion", 5}, {"appVersion", ""}},
    };
    for (const auto& record : records) {
        // Without this the second record, which has no appVersion, would still find the one left
        // by the first.
        store().clear();
        for (const auto& [k, v] : record.items()) store().set(k, v);
        reload();
        EXPECT_EQ(VersionGame::getContentVersion(), 0) << record;
        EXPECT_TRUE(fs::exists(assets() / "data" / "x.json")) << record;
    }
}

TEST_F(VersionGameTest, TheInstalledContentNamesTheTextureSetItWasFetchedFor) {
    EXPECT_EQ(VersionGame::contentTextures(), "") << "no content";
    Config::assetScaleFactor = 2;
    VersionGame::setContentVersion(6);
    Config::assetScaleFactor = 1;  // a later start in a smaller window
    reload();
    EXPECT_EQ(VersionGame::contentTextures(), "HD");
    // Records that do not say which set: written before the set was kept, or damaged.
    const nlohmann::json stored[] = {nullptr, "", "XD", 2, "hd"};
    // Just this key is overwritten; the rest of the record stays, so the version is still 6 while
    // the texture set falls back to empty. Case matters: "hd" is refused.
    for (const auto& textures : stored) {
        store().set("textures", textures);
        reload();
        EXPECT_EQ(VersionGame::getContentVersion(), 6) << textures;
        EXPECT_EQ(VersionGame::contentTextures(), "") << textures;
    }
    store().remove("textures");
    reload();
    EXPECT_EQ(VersionGame::contentTextures(), "");
}

TEST_F(VersionGameTest, MinimumApplicationVersionIsKeptInTheInstallStore) {
    EXPECT_TRUE(VersionGame::isValidAppVersion());  // none stored
    VersionGame::setValidAppVersion("1.4.3");
    // 1.4.2 is 1,004,002, below the minimum of 1,004,003; an equal minimum, as further down,
    // passes.
    EXPECT_FALSE(VersionGame::isValidAppVersion());
    reload();
    EXPECT_EQ(VersionGame::validAppVersion(), "1.4.3");
    VersionGame::setValidAppVersion("1.4.2");
    EXPECT_TRUE(VersionGame::isValidAppVersion());
    VersionGame::setValidAppVersion("1.3");  // value 1,003: lower than any three-part version
    EXPECT_TRUE(VersionGame::isValidAppVersion());
}

TEST_F(VersionGameTest, PlatformIsTheManufacturerInLowerCaseUpToItsFirstBlank) {
    VersionGame::setManufacturerForTests("Linux Desktop x86");
    EXPECT_EQ(VersionGame::getPlatform(), "linux");
    VersionGame::setManufacturerForTests("ANDROID");
    EXPECT_EQ(VersionGame::getPlatform(), "android");
}

}  // namespace
}  // namespace nestora
