/*
 * Checks that the asset caches keep sounds, pictures, XML, raw bytes and JSON unchanged through
 * memory and disk. fill() pushes a fixed set of entries, describe() turns an entry into one line
 * of text, and the tests compare such lines before a write and after a read by a second cache
 * object of the same class. The remaining tests cover the file names, replacement, the free space
 * limit, broken input and the deletion of the cache folder. The disk tests work below the data
 * folder of the asset tree that the fixture owns.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/utils/cache/AssetsCache.h"
#include "game/utils/cache/InGameAssetsCache.h"
#include "game/utils/cache/LaunchGameAssetsCache.h"
#include "game/utils/cache/LocationAssetsCache.h"
#include "tests/game/AssetTestTree.h"
#include "vexel/codec/Xml.h"
#include "vexel/codec/Zlib.h"
#include "vexel/services/NativeAlert.h"
#include "vexel/services/StorageFolder.h"
#include "vexel/textures/UndrawnPixels.h"

namespace nestora {
namespace {

using test::AssetTestTree;

class AssetsCacheTest : public ::testing::Test {
protected:
    AssetTestTree tree;

    // Pushes at least one entry of each kind. The two JSON entries go in as "prices" then "list",
    // against the alphabet, so that the listing order can be told from the push order.
    static void fill(AssetsCache& cache) {
        cache.push("click", std::make_shared<vexel::SoundAsset>(vexel::SoundAsset{"click", "mp3", {1, 2, 3}}),
                   "a/click.mp3");
        auto pixels = std::make_shared<vexel::PixelBuffer>(2, 1);
        // Two pixels of four bytes each make the 8 values. describe() prints the first and the
        // last of them, so this picture reads "10,0".
        pixels->rgba = {10, 20, 30, 255, 40, 50, 60, 0};
        cache.push("GUI_1_SD", pixels, "a/GUI_1_SD.png");
        pixels->rgba[0] = 99;  // the cache holds its own copy
        cache.push("GUI_1_SD_atlas",
                   std::shared_ptr<pugi::xml_document>(vexel::loadXml("<TextureAtlas imagePath=\"x.png\"/>")),
                   "a/GUI_1_SD.xml");
        cache.push("blob", std::make_shared<std::vector<uint8_t>>(std::vector<uint8_t>{0, 255, 7}),
                   "a/blob.bin");
        cache.push(
            "prices",
            std::make_shared<nlohmann::json>(nlohmann::json{{"life", 90}, {"x", {1.5, "two", nullptr}}}),
            "a/prices.json");
        cache.push("list", std::make_shared<nlohmann::json>(nlohmann::json::array({1, 2})), "a/list.json");
    }

    // An asset holds one kind at a time, so just one of the branches adds text. The fixed indexes
    // need a picture of at least two pixels and a byte array of at least two bytes, as fill()
    // provides.
    static std::string describe(const AssetsCache::Entry& e) {
        std::string out = e.name + "@" + e.url + "=";
        if (auto* s = std::get_if<std::shared_ptr<vexel::SoundAsset>>(&e.asset))
            out += "sound:" + (*s)->format + ":" + std::to_string((*s)->bytes.size());
        if (auto* b = std::get_if<std::shared_ptr<vexel::PixelBuffer>>(&e.asset))
            out += "bitmap:" + std::to_string((*b)->width) + "x" + std::to_string((*b)->height) + ":" +
                   std::to_string((*b)->rgba[0]) + "," + std::to_string((*b)->rgba[7]);
        if (auto* x = std::get_if<std::shared_ptr<pugi::xml_document>>(&e.asset))
            out += std::string("xml:") + (*x)->document_element().name() + ":" +
                   (*x)->document_element().attribute("imagePath").value();
        if (auto* a = std::get_if<std::shared_ptr<std::vector<uint8_t>>>(&e.asset))
            out += "bytes:" + std::to_string((*a)->size()) + ":" + std::to_string((*a)->at(1));
        if (auto* j = std::get_if<std::shared_ptr<nlohmann::json>>(&e.asset)) out += "json:" + (*j)->dump();
        return out;
    }
    // Keeps the order of getAll(), so comparing two results checks the order of the entries as
    // well as their content.
    static std::vector<std::string> describeAll(const AssetsCache& cache) {
        std::vector<std::string> out;
        for (const auto& e : cache.getAll()) out.push_back(describe(e));
        return out;
    }
};

TEST_F(AssetsCacheTest, NamesAndFiles) {
    EXPECT_EQ(AssetsCache().name(), "");
    EXPECT_EQ(LaunchGameAssetsCache().getFile(), tree.data() / "cache/launch_game.bin");
    EXPECT_EQ(LocationAssetsCache(7).getFile(), tree.data() / "cache/location_7.bin");
    EXPECT_EQ(InGameAssetsCache().getFile(), tree.data() / "cache/ingame.bin");
}

TEST_F(AssetsCacheTest, EveryKindRoundTripsThroughTheFileInKindOrder) {
    LaunchGameAssetsCache written;
    fill(written);
    // Kinds come as sounds, pictures, XML, bytes, JSON. Within the JSON kind "list" stands before
    // "prices" although it was pushed later. The 10 in the picture's line also proves that the
    // later change to 99 did not reach the cache.
    const std::vector<std::string> expected{
        "click@a/click.mp3=sound:mp3:3",
        "GUI_1_SD@a/GUI_1_SD.png=bitmap:2x1:10,0",
        "GUI_1_SD_atlas@a/GUI_1_SD.xml=xml:TextureAtlas:x.png",
        "blob@a/blob.bin=bytes:3:255",
        "list@a/list.json=json:[1,2]",
        "prices@a/prices.json=json:{\"life\":90,\"x\":[1.5,\"two\",null]}",
    };
    EXPECT_EQ(describeAll(written), expected);
    EXPECT_FALSE(written.isCached());
    ASSERT_TRUE(written.write());
    EXPECT_TRUE(written.isCached());

    // A second object of the same class resolves to the same file but shares no entries with the
    // first, so whatever it lists came from the disk.
    LaunchGameAssetsCache read;
    ASSERT_TRUE(read.read());
    EXPECT_EQ(describeAll(read), expected);
    EXPECT_NE(AssetTestTree::log().find("Read launch_game cache, file size = "), std::string::npos);
    read.destroy();
    EXPECT_TRUE(read.getAll().empty());
}

// Where pictures wait for their first draw (a headless run without frame report) a picture
// comes back with its size and no pixels, the rest of the record as it was.
TEST_F(AssetsCacheTest, WherePicturesWaitForTheirDrawOnlyTheirSizeIsRead) {
    LaunchGameAssetsCache written;
    fill(written);
    ASSERT_TRUE(written.write());
    // Switched off after the write, so the file itself holds the full pixels and just the reading
    // is affected.
    vexel::keepUndrawnPixels(false);
    LaunchGameAssetsCache read;
    const bool ok = read.read();
    // The switch is global. It goes back on before the assertion, because a failed ASSERT leaves
    // the test at once and would carry the setting into later tests.
    vexel::keepUndrawnPixels(true);
    ASSERT_TRUE(ok);
    std::vector<std::string> seen;
    for (const auto& e : read.getAll()) {
        // Pictures are checked here and not through describe(), which would read rgba[0] and
        // rgba[7] of an empty array.
        if (auto* b = std::get_if<std::shared_ptr<vexel::PixelBuffer>>(&e.asset)) {
            EXPECT_EQ((*b)->width, 2);
            EXPECT_EQ((*b)->height, 1);
            EXPECT_TRUE((*b)->rgba.empty());
            EXPECT_EQ(e.url, "a/GUI_1_SD.png");
        } else {
            seen.push_back(describe(e));
        }
    }
    EXPECT_EQ(seen,
              (std::vector<std::string>{"click@a/click.mp3=sound:mp3:3",
                                        "GUI_1_SD_atlas@a/GUI_1_SD.xml=xml:TextureAtlas:x.png",
                                        "blob@a/blob.bin=bytes:3:255", "list@a/list.json=json:[1,2]",
                                        "prices@a/prices.json=json:{\"life\":90,\"x\":[1.5,\"two\",null]}"}));
}

// The second push replaces the address along with the asset, and the entry count stays at one.
TEST_F(AssetsCacheTest, PushingTheSameNameAndKindReplaces) {
    AssetsCache cache;
    cache.push("a", std::make_shared<nlohmann::json>(1), "old");
    cache.push("a", std::make_shared<nlohmann::json>(2), "new");
    ASSERT_EQ(cache.getAll().size(), 1u);
    EXPECT_EQ(describe(cache.getAll()[0]), "a@new=json:2");
}

// An empty cache still produces a valid record, so reading it back succeeds and is not mistaken
// for a damaged file.
TEST_F(AssetsCacheTest, AnEmptyCacheListsNothingAndStillWritesItsFile) {
    InGameAssetsCache cache;
    EXPECT_TRUE(cache.getAll().empty());
    ASSERT_TRUE(cache.write());
    InGameAssetsCache back;
    ASSERT_TRUE(back.read());
    EXPECT_TRUE(back.getAll().empty());
}

TEST_F(AssetsCacheTest, WrittenOnlyWhenTheFreeSpaceIsLargerThanTheFile) {
    LaunchGameAssetsCache cache;
    fill(cache);
    // The length of the encoded record is the limit itself: with exactly that many bytes free the
    // write is refused, with one more it goes through.
    const auto size = cache.encode().size();
    vexel::StorageFolder::instance().setFreeSpaceOverride(size);
    EXPECT_FALSE(cache.write());
    EXPECT_FALSE(cache.isCached());
    EXPECT_NE(AssetTestTree::log().find("[AssetsCache] Disk is full"), std::string::npos);
    ASSERT_EQ(vexel::NativeAlert::shown().size(), 1u);
    EXPECT_EQ(vexel::NativeAlert::shown()[0].message, "Освободите место на диске и перезапустите игру.");
    vexel::StorageFolder::instance().setFreeSpaceOverride(size + 1);
    EXPECT_TRUE(cache.write());
    EXPECT_TRUE(cache.isCached());
}

// A cache file is zlib around CBOR around an object of kinds. decode() has to refuse a fault at
// any of these layers and change nothing when it does.
TEST_F(AssetsCacheTest, FilesThatAreNoRecordOfOursAreRefused) {
    LaunchGameAssetsCache good;
    fill(good);
    const std::string whole = good.encode();
    // The two helpers build the outer layers correctly, so a case gets past them and fails at the
    // layer it is meant to test.
    auto zlibOf = [](const std::string& text) {
        auto b = vexel::zlibCompress(text);
        return std::string(b.begin(), b.end());
    };
    auto cborOf = [](const nlohmann::json& j) {
        auto b = nlohmann::json::to_cbor(j);
        return std::string(b.begin(), b.end());
    };
    // The picture case claims 4 by 4 pixels, which need 4 * 4 * 4 = 64 bytes, and brings 2.
    const std::vector<std::pair<const char*, std::string>> cases{
        {"cut short", whole.substr(0, whole.size() / 2)},
        {"no zlib stream", "plain text"},
        {"zlib of no CBOR", zlibOf("\xff\xff\xff")},
        {"a record that is no object", zlibOf(cborOf(nlohmann::json::array()))},
        {"a picture whose pixels do not fit its size",
         zlibOf(cborOf({{"bitmaps",
                         {{"p",
                           {{"url", "u"},
                            {"data", {{"w", 4}, {"h", 4}, {"rgba", nlohmann::json::binary({1, 2})}}}}}}}}))},
        {"a sound without bytes",
         zlibOf(cborOf({{"sounds", {{"s", {{"url", "u"}, {"data", {{"format", "mp3"}}}}}}}}))},
        {"an entry without its address", zlibOf(cborOf({{"jsons", {{"j", {{"data", 1}}}}}}))},
        {"an XML entry that does not parse",
         zlibOf(cborOf({{"xmls", {{"x", {{"url", "u"}, {"data", "<a"}}}}}}))},
    };
    for (const auto& [what, bytes] : cases) {
        AssetsCache cache;
        // One entry is put in beforehand, so a decode that cleared or partly filled the maps
        // before failing would show in the size check.
        cache.push("kept", std::make_shared<nlohmann::json>(1), "u");
        EXPECT_FALSE(cache.decode(bytes)) << what;
        EXPECT_EQ(cache.getAll().size(), 1u) << what << ": a refused file leaves the maps as they were";
    }
    LaunchGameAssetsCache onDisk;
    std::filesystem::create_directories(onDisk.getFile().parent_path());
    // The stream is a temporary, closed at the end of this statement, so the ten bytes are on disk
    // before the next check.
    std::ofstream(onDisk.getFile(), std::ios::binary) << whole.substr(0, 10);
    // isCached() says yes to this ten-byte stub, so it does not vouch for the content. A caller
    // still has to look at the result of read().
    EXPECT_TRUE(onDisk.isCached());
    EXPECT_FALSE(onDisk.read());
}

TEST_F(AssetsCacheTest, ClearDeletesTheWholeFolderAndDoesNothingWithoutOne) {
    AssetsCache::clear();  // no folder yet
    EXPECT_FALSE(std::filesystem::exists(tree.data() / "cache"));
    LocationAssetsCache a(1);
    InGameAssetsCache b;
    // Two caches of different classes are written, to show that one static call removes the files
    // of both.
    ASSERT_TRUE(a.write());
    ASSERT_TRUE(b.write());
    AssetsCache::clear();
    EXPECT_FALSE(std::filesystem::exists(tree.data() / "cache"));
    EXPECT_FALSE(a.isCached());
    EXPECT_FALSE(b.isCached());
}

}  // namespace
}  // namespace nestora
