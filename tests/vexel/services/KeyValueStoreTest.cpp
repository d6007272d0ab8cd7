#include "vexel/services/KeyValueStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include "tests/support/FileBytes.h"
#include "tests/support/TempDir.h"
#include "tests/vexel/runtime/RuntimeFixture.h"
#include "vexel/services/StorageFolder.h"
#include "vexel/services/StoreDirectory.h"
#include "vexel/services/StoreValue.h"

namespace {

namespace fs = std::filesystem;
using nestora::test::readAll;
using nestora::test::writeAll;
using nlohmann::json;
using vexel::KeyValueStore;
using vexel::StoreDirectory;

class KeyValueStoreTest : public vexel::test::RuntimeTest {
protected:
    KeyValueStoreTest() { clock->setEpochMs(1'700'000'123'456LL); }
    fs::path storeFile(const std::string& name) const { return dir.path() / "stores" / (name + ".json"); }

    nestora::test::TempDir dir;
};

TEST_F(KeyValueStoreTest, ValuesSurviveAReopenOnlyAfterAFlush) {
    {
        StoreDirectory stores(dir.path() / "stores");
        auto& s = stores.open("vintor");
        s.set("lang", "ru");
        s.set("mapScale", {{"x", 1.5}, {"scaleX", 2}});
        s.set("music", true);
        EXPECT_FALSE(fs::exists(s.file()));  // nothing on disk before a flush
        EXPECT_TRUE(s.flush());
        s.set("unflushed", 1);
    }
    StoreDirectory again(dir.path() / "stores");
    auto& s = again.open("vintor");
    EXPECT_EQ(s.get("lang"), json("ru"));
    EXPECT_EQ(s.get("mapScale"), json({{"x", 1.5}, {"scaleX", 2}}));
    EXPECT_EQ(s.get("music"), json(true));
    EXPECT_EQ(s.get("unflushed"), std::nullopt);
    EXPECT_THAT(s.keys(), ::testing::ElementsAre("lang", "mapScale", "music"));
}

TEST_F(KeyValueStoreTest, RemoveAndClearReachTheDiskOnFlush) {
    StoreDirectory stores(dir.path() / "stores");
    auto& s = stores.open("gameCenter");
    s.set("a", 1);
    s.set("b", 2);
    s.flush();
    EXPECT_TRUE(s.remove("a"));
    EXPECT_FALSE(s.remove("a"));
    EXPECT_TRUE(s.dirty());
    s.flush();
    EXPECT_EQ(json::parse(readAll(s.file())), json({{"b", 2}}));
    s.clear();
    s.flush();
    EXPECT_EQ(json::parse(readAll(s.file())), json::object());
}

TEST_F(KeyValueStoreTest, CrashBeforeTheRenameKeepsThePreviousContent) {
    {
        StoreDirectory stores(dir.path() / "stores");
        auto& s = stores.open("dataUser");
        s.set("life", 5);
        ASSERT_TRUE(s.flush());
        s.set("life", 4);
        s.setBeforeRename([](const fs::path& temp) {
            ASSERT_TRUE(fs::exists(temp));
            EXPECT_EQ(json::parse(readAll(temp)), json({{"life", 4}}));
            throw std::runtime_error("power lost");
        });
        EXPECT_THROW(s.flush(), std::runtime_error);
    }
    StoreDirectory again(dir.path() / "stores");
    EXPECT_EQ(again.open("dataUser").get("life"), json(5));
    // The next write goes through despite the temporary file left behind.
    auto& s = again.open("dataUser");
    s.set("life", 3);
    EXPECT_TRUE(s.flush());
    EXPECT_EQ(json::parse(readAll(s.file())), json({{"life", 3}}));
}

TEST_F(KeyValueStoreTest, UnreadableFileIsSetAsideLoggedAndTheStoreStartsEmpty) {
    struct Case {
        const char* content;
        const char* why;
    };
    for (Case c : {Case{"{\"lang\": \"ru\"", "not valid JSON"}, Case{"[1, 2]", "does not hold an object"}}) {
        SCOPED_TRACE(c.content);
        nestora::test::TempDir local;
        fs::path file = local.path() / "vintor.json";
        writeAll(file, c.content);
        logged.clear();
        KeyValueStore s("vintor", file);
        EXPECT_TRUE(s.keys().empty());
        fs::path aside = local.path() / "vintor.json.corrupt-1700000123";
        ASSERT_TRUE(fs::exists(aside));
        EXPECT_EQ(readAll(aside), c.content);
        EXPECT_FALSE(fs::exists(file));
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_THAT(logged[0], ::testing::HasSubstr(c.why));
        EXPECT_THAT(logged[0], ::testing::HasSubstr("vintor.json.corrupt-1700000123"));
    }
}

TEST_F(KeyValueStoreTest, ASecondDamagedFileInTheSameSecondDoesNotReplaceTheFirst) {
    fs::path file = dir.path() / "s.json";
    writeAll(file, "first damage");
    KeyValueStore first("s", file);
    writeAll(file, "second damage");
    KeyValueStore second("s", file);
    EXPECT_EQ(readAll(dir.path() / "s.json.corrupt-1700000123"), "first damage");
    EXPECT_EQ(readAll(dir.path() / "s.json.corrupt-1700000123-1"), "second damage");
}

TEST_F(KeyValueStoreTest, TheSameNameGivesTheSameStoreAndFlushAllWritesEveryDirtyOne) {
    StoreDirectory stores(dir.path() / "stores");
    auto& a = stores.open("soc_vkm");
    EXPECT_EQ(&a, &stores.open("soc_vkm"));
    a.set("UserLevels", json::array({1, 2}));
    stores.open("vintor").set("sound", false);
    EXPECT_TRUE(stores.flushAll());
    EXPECT_TRUE(fs::exists(storeFile("soc_vkm")));
    EXPECT_TRUE(fs::exists(storeFile("vintor")));
}

TEST_F(KeyValueStoreTest, SharedDirectoryFlushesOnlyWhenItWasOpened) {
    StoreDirectory::resetInstance();
    vexel::StorageFolder::resetInstance();
    vexel::StorageFolder::instance().configure(dir.path() / "data", {}, true);
    EXPECT_TRUE(StoreDirectory::flushShared());  // nothing opened: no folder is touched
    EXPECT_FALSE(fs::exists(dir.path() / "data"));
    StoreDirectory::instance().open("vintor").set("lang", "en");
    EXPECT_TRUE(StoreDirectory::flushShared());
    EXPECT_TRUE(fs::exists(dir.path() / "data" / "stores" / "vintor.json"));
    StoreDirectory::resetInstance();
    vexel::StorageFolder::resetInstance();
}

TEST_F(KeyValueStoreTest, AFailedWriteKeepsTheChangesPending) {
    fs::path blocker = dir.path() / "stores";
    writeAll(blocker, "a file where the folder should be");
    KeyValueStore s("x", blocker / "x.json");
    s.set("k", 1);
    EXPECT_FALSE(s.flush());
    EXPECT_TRUE(s.dirty());
    EXPECT_EQ(s.get("k"), json(1));
    EXPECT_FALSE(logged.empty());
}

TEST(StoreDirectoryNames, EscapeEveryUnsafeByteAndStayDistinct) {
    struct Case {
        std::string name;
        std::string file;
    };
    const std::vector<Case> cases = {
        {"as/uinfo", "as%2Fuinfo"},
        {"soc_vk", "soc_vk"},
        {"quoddle_contentVersion", "quoddle_contentVersion"},
        {"../x", "%2E.%2Fx"},
        {".", "%2E"},
        {"..", "%2E."},
        {"", "%"},
        {"a%b", "a%25b"},
        {"a%2Fb", "a%252Fb"},
        {"a b\\c", "a%20b%5Cc"},
        {"\xD0\xB8", "%D0%B8"},
        {std::string("nul\0x", 5), "nul%00x"},
    };
    std::set<std::string> seen;
    for (const auto& c : cases) {
        EXPECT_EQ(StoreDirectory::fileNameFor(c.name), c.file) << c.name;
        EXPECT_TRUE(seen.insert(StoreDirectory::fileNameFor(c.name)).second) << c.name;
    }
}

TEST(StoreDirectoryNames, LongNamesStayShortAndDistinct) {
    std::string a(300, '/');
    std::string b = a + "x";
    auto fa = StoreDirectory::fileNameFor(a);
    auto fb = StoreDirectory::fileNameFor(b);
    EXPECT_LE(fa.size(), 180u);
    EXPECT_LE(fb.size(), 180u);
    EXPECT_NE(fa, fb);
}

TEST_F(KeyValueStoreTest, AnEscapedNameLandsInsideTheStoreFolder) {
    StoreDirectory stores(dir.path() / "stores");
    auto& s = stores.open("../escape");
    s.set("k", 1);
    ASSERT_TRUE(s.flush());
    EXPECT_EQ(s.file().parent_path(), dir.path() / "stores");
    EXPECT_FALSE(fs::exists(dir.path() / "escape.json"));
}

TEST(StoreValue, BytesAndDatesRoundTripThroughAFile) {
    nestora::test::TempDir dir;
    const std::vector<std::vector<uint8_t>> samples = {
        {}, {0}, {0xff, 0x00}, {1, 2, 3}, {0, 0xfe, 0x7f, 0x80}};
    {
        KeyValueStore s("t", dir.path() / "t.json");
        for (std::size_t i = 0; i < samples.size(); ++i)
            s.set("b" + std::to_string(i), vexel::StoreValue::bytes(samples[i]));
        s.set("when", vexel::StoreValue::date(1'700'000'000'123LL));
        ASSERT_TRUE(s.flush());
    }
    KeyValueStore s("t", dir.path() / "t.json");
    for (std::size_t i = 0; i < samples.size(); ++i) {
        EXPECT_EQ(vexel::StoreValue::asBytes(*s.get("b" + std::to_string(i))), samples[i]) << i;
    }
    EXPECT_EQ(vexel::StoreValue::asDate(*s.get("when")), 1'700'000'000'123LL);
    EXPECT_EQ(vexel::StoreValue::bytes({'M', 'a'}), json({{"$bytes", "TWE="}}));
}

TEST(StoreValue, OtherOrDamagedValuesAreNotBytesOrDates) {
    for (const json& v :
         {json("TWE="), json({{"$bytes", "TWE"}}), json({{"$bytes", "T=E="}}), json({{"$bytes", "TW!="}}),
          json({{"$bytes", 5}}), json({{"$bytes", "TWE="}, {"x", 1}})}) {
        EXPECT_EQ(vexel::StoreValue::asBytes(v), std::nullopt) << v.dump();
    }
    for (const json& v : {json(5), json({{"$date", "5"}}), json({{"$date", 1.5}})}) {
        EXPECT_EQ(vexel::StoreValue::asDate(v), std::nullopt) << v.dump();
    }
}

}  // namespace
