/*
 * Checks how asset files reach the shared store: the kind and name a file gets, the order and
 * number of reads, and what a failed read leaves behind. A test writes files into its tree, asks
 * the single AssetLoader for a group and pumps the frame loop until the callback comes, because
 * reads complete there. The start-up group and the locations also go into cache files, so several
 * tests load the same group again and use the log to tell whether files or cache were read. Store
 * and log outlive one load, so a repeated run has to reset what it wants to check afresh.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "game/AssetLib.h"
#include "game/mobile/Config.h"
#include "game/utils/AssetLoader.h"
#include "game/utils/Log.h"
#include "tests/game/AssetTestTree.h"
#include "vexel/assets/FileBytes.h"
#include "vexel/runtime/FrameLoop.h"
#include "vexel/runtime/Lifecycle.h"
#include "vexel/services/NativeAlert.h"
#include "vexel/services/StorageFolder.h"
#include "vexel/text/BitmapFont.h"

namespace nestora {
namespace {

using test::AssetTestTree;

// The head is given as numbers because byte order marks and zero bytes are awkward in a string
// literal; each number is cut to its low eight bits. The tail follows it byte for byte.
std::vector<uint8_t> bytesOf(std::initializer_list<int> head, const std::string& tail) {
    std::vector<uint8_t> out;
    for (int b : head) out.push_back(static_cast<uint8_t>(b));
    out.insert(out.end(), tail.begin(), tail.end());
    return out;
}

struct KindCase {
    const char* what;
    std::string address;
    std::vector<uint8_t> bytes;
    AssetKind kind;
};

// Sounds and pictures are settled by extension alone, even with no bytes or with a brace inside.
// For the others the extension decides nothing: a byte order mark, zero bytes, blanks and line
// ends are skipped, then '{' or '[' means JSON and '<' means XML. A tab is not skipped, so
// "\t<a/>" in an .xml file stays plain bytes.
TEST(AssetLoaderKinds, ExtensionFirstThenFirstSignificantByte) {
    const std::vector<KindCase> cases{
        {"UTF-8 mark, blanks, brace", "a/data.txt", bytesOf({0xEF, 0xBB, 0xBF}, " \r\n {\"a\":1}"),
         AssetKind::Json},
        {"UTF-16 mark then bracket", "a/data.bin", bytesOf({0xFE, 0xFF}, "[1]"), AssetKind::Json},
        {"UTF-32 mark then angle", "a/data.bin", bytesOf({0x00, 0x00, 0xFE, 0xFF}, "<a/>"), AssetKind::Xml},
        {"zero bytes are skipped", "a/x.fnt", bytesOf({0, 0, 10}, "<font/>"), AssetKind::Xml},
        {"blanks and line ends only", "a/blank.json", bytesOf({}, "  \n\r\n "), AssetKind::Bytes},
        {"a tab is significant", "a/tab.xml", bytesOf({}, "\t<a/>"), AssetKind::Bytes},
        {"empty file", "a/empty.json", {}, AssetKind::Bytes},
        {"mp3 by its extension", "music/win.mp3", bytesOf({}, "{"), AssetKind::Sound},
        {"JPG in capitals is a picture", "t/PHOTO.JPG", {}, AssetKind::Picture},
        {"jpeg is a picture", "t/photo.jpeg", {}, AssetKind::Picture},
        {"gif is a picture", "t/a.gif?v=3", {}, AssetKind::Picture},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AssetLoader::kindOf(AssetLoader::extensionOf(c.address), c.bytes), c.kind) << c.what;
}

// Both kinds of slash end a folder, a query is dropped and %20 becomes a blank. Only the last
// extension goes, so "archive.tar.gz" keeps ".tar", and a long tail such as ".toolong" counts as
// part of the name.
TEST(AssetLoaderNames, FileNameWithoutFolderAndLastExtension) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"/x/assets/textures/gui_mob/GUI_1_SD.png", "GUI_1_SD"},
        {"C:\\content\\data\\prices.json", "prices"},
        {"music/my%20song.mp3", "my song"},
        {"a/archive.tar.gz", "archive.tar"},
        {"a/README", "README"},
        {"a/file.toolong", "file.toolong"},
        {"http://host/general/ingame/part_1.xml?v=2", "part_1"},
    };
    for (const auto& [address, name] : cases) EXPECT_EQ(AssetLoader::assetName(address), name) << address;
}

class AssetLoaderTest : public ::testing::Test {
protected:
    // Built anew for each test, while the loader and the store below are reached through shared
    // instances.
    AssetTestTree tree;
    AssetLoader& loader() { return AssetLoader::instance(); }
    vexel::AssetManager& store() { return AssetLib::getAssetManager(); }

    // Loads what is queued as one group; false when it never called back.
    bool loadQueued() {
        // A counter instead of a flag, so that a callback made twice is caught as well as one
        // never made.
        int calls = 0;
        loader().load([&] { ++calls; });
        bool ok = AssetTestTree::pumpUntil([&] { return calls > 0; });
        AssetTestTree::pumpUntil([] { return false; }, 5);  // a second call would show now
        EXPECT_LE(calls, 1);
        return ok;
    }

    // One small file for each kind of content that the start-up group reads, plus a sound outside
    // its folders, which must not be loaded. Tests that damage the tree begin from this complete
    // set.
    void writeStartUp() {
        tree.writeAtlas("textures/gui_mob", "GUI_1_SD",
                        {{"BTN_CLOSE_BODY", 0, 0, 10, 12}, {"GUI_BUSTER0001", 12, 0, 8, 8}});
        tree.writeFont("font", "blockheavy");
        tree.writeText("font/FONTS_MOB.json", "{\"MENU\": []}");
        tree.writeLocalization("localization/ru.xml", "ru");
        tree.writeText("anim_mob/gui/MENU_TIPS_V.json", "{\"layout\": \"MENU_TIPS\"}");
        tree.writeText("data/figures/prices.json", "{\"life\": 90}");
        tree.writeText("data/levels/test/location-0-level-0.json", "{\"steps\": 5}");
        tree.writeBytes("sounds/click.mp3", {1, 2, 3, 4});
    }

    // A new start of the program, with an empty log.
    static void freshRun() {
        // The log has to be emptied too: the tests search all of it, and a line from an earlier
        // run would satisfy or spoil a later check.
        AssetTestTree::newRun();
        Log::resetForTests();
    }

    // Returns false when the start-up group never called back, so callers assert on it before
    // looking at the store.
    bool loadBegin() {
        bool done = false;
        loader().loadForBegin([&] { done = true; });
        return AssetTestTree::pumpUntil([&] { return done; });
    }
};

TEST_F(AssetLoaderTest, FileKindsEnterTheStoreUnderTheirNames) {
    tree.writeText("g/data.txt", "\xEF\xBB\xBF  \n{\"coins\": 7}");
    tree.writeText("g/blank.json", " \n \r\n");
    tree.writeText("g/layout.dat", "<layout key=\"X\"/>");
    tree.writePng("g/PHOTO.JPG", 3, 2, 0xFF0000);  // PNG bytes under a JPEG name: decoded all the same
    tree.writeBytes("g/hit.mp3", {9, 9, 9});
    tree.writeText("g/.hidden.json", "{}");
    // The folder is given relative to the content folder, and its files are queued here; nothing
    // is in the store until the queue has been loaded.
    loader().add(std::filesystem::path("g"));
    ASSERT_TRUE(loadQueued());

    ASSERT_NE(store().getObject("data"), nullptr);
    EXPECT_EQ((*store().getObject("data"))["coins"], 7);
    // With nothing but blanks inside, the .json file is kept as raw bytes and gives no object.
    ASSERT_NE(store().getByteArray("blank"), nullptr);
    EXPECT_EQ(store().getObject("blank"), nullptr);
    ASSERT_NE(store().getXml("layout"), nullptr);
    ASSERT_NE(store().getTexture("PHOTO"), nullptr);
    EXPECT_EQ(store().getTexture("PHOTO")->width(), 3);
    ASSERT_NE(store().getSound("hit"), nullptr);
    EXPECT_EQ(store().getSound("hit")->bytes.size(), 3u);
    // Looked up with and without the dot, since a file whose name starts with a dot must not enter
    // under either name.
    EXPECT_EQ(store().getObject(".hidden"), nullptr);
    EXPECT_EQ(store().getObject("hidden"), nullptr);
}

TEST_F(AssetLoaderTest, AtlasWhoseDocumentIsReadBeforeItsPictureStillBecomesAnAtlas) {
    // The listing puts the picture first, the queue is read from its end: the document comes in first.
    tree.writeAtlas("textures/map/locations/location_3", "LEVEL_3_SD",
                    {{"BG0001", 0, 0, 4, 4}, {"BG0002", 4, 0, 4, 4}});
    loader().add(std::filesystem::path("textures/map/locations/location_3"));
    ASSERT_TRUE(loadQueued());
    auto atlas = store().getTextureAtlas("LEVEL_3_SD");
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->getNames("BG"), (std::vector<std::string>{"BG0001", "BG0002"}));
    EXPECT_EQ(store().getTextureNames("LEVEL_3"), std::vector<std::string>{})
        << "the plain picture entry is gone";
}

// Ten files against a limit of three. load() starts three reads at once, and the first frame
// completes item9, item8 and item7, the end of the queue; the store lists them sorted by name.
TEST_F(AssetLoaderTest, AtMostThreeReadsAtOnceTheLastQueuedFirst) {
    for (int i = 0; i < 10; ++i)
        tree.writeText("q/item" + std::to_string(i) + ".json", "{\"i\": " + std::to_string(i) + "}");
    loader().add(std::filesystem::path("q"));
    bool done = false;
    loader().load([&] { done = true; });
    EXPECT_EQ(loader().runningCount(), 3);
    EXPECT_EQ(store().getObjectNames().size(), 0u) << "reads complete on the frame loop, not in load()";
    vexel::FrameLoop::instance().stepFrame();
    EXPECT_EQ(store().getObjectNames(), (std::vector<std::string>{"item7", "item8", "item9"}));
    // The bound of 100 passes makes a stuck queue fail at the assertion below and not hang the
    // test.
    for (int pass = 0; pass < 100 && !done; ++pass) {
        vexel::FrameLoop::instance().stepFrame();
        EXPECT_LE(loader().runningCount(), AssetLoader::MAX_COUTN_LOAD);
    }
    ASSERT_TRUE(done);
    // The peak must equal the limit: a lower one would mean that the reads never ran side by side,
    // a higher one that the limit was broken.
    EXPECT_EQ(loader().peakRunning(), AssetLoader::MAX_COUTN_LOAD);
    EXPECT_EQ(store().getObjectNames().size(), 10u);
}

// Every reading of this clock finds 20 ms gone, as if each read took that long.
class SlowClock final : public vexel::Clock {
public:
    // Asking for the time is what moves it, which is why the counter is mutable in a const method.
    // epochMs() reads the same counter without moving it.
    int64_t nowMs() const override { return now_ += 20; }
    int64_t epochMs() const override { return now_; }

private:
    mutable int64_t now_ = 0;
};

TEST_F(AssetLoaderTest, SlowReadsAreSpreadOverPassesInsteadOfHoldingOneFrame) {
    for (int i = 0; i < 3; ++i) tree.writeText("s/item" + std::to_string(i) + ".json", "{}");
    loader().add(std::filesystem::path("s"));
    bool done = false;
    loader().load([&] { done = true; });
    // The clock is swapped after load(), so the three reads are already under way. From here a
    // pass sees 20 ms gone after one result and leaves the others for later frames: one object
    // after the first frame, two after the second, with one read still running.
    vexel::setClock(std::make_shared<SlowClock>());
    vexel::FrameLoop::instance().stepFrame();
    EXPECT_EQ(store().getObjectNames().size(), 1u);
    vexel::FrameLoop::instance().stepFrame();
    EXPECT_EQ(store().getObjectNames().size(), 2u);
    EXPECT_EQ(loader().runningCount(), 1);
    AssetTestTree::pumpUntil([&] { return done; }, 10);
    EXPECT_TRUE(done);
}

// Five addresses are queued and one of them is good. The callback must still come, and each bad
// one must leave the store without an entry.
TEST_F(AssetLoaderTest, FailedReadsAreLoggedAndSkippedAndTheGroupCompletes) {
    tree.writeText("f/good.json", "{\"ok\": true}");
    tree.writeText("f/gone.json", "{}");
    tree.writeText("f/broken.png", "not a picture");
    tree.writeText("f/bad.json", "{\"unclosed\": ");
    loader().add(std::filesystem::path("f"));
    loader().addAddress((tree.content() / "missing/none.json").string());
    // The folder was listed by add() above, so the name is still queued when its file is gone.
    std::filesystem::remove(tree.content() / "f/gone.json");  // vanished between queueing and reading
    ASSERT_TRUE(loadQueued());
    EXPECT_NE(store().getObject("good"), nullptr);
    EXPECT_EQ(store().getObject("gone"), nullptr);
    EXPECT_EQ(store().getTexture("broken"), nullptr);
    EXPECT_EQ(store().getObject("bad"), nullptr);
    const std::string log = AssetTestTree::log();
    size_t count = 0;
    for (size_t at = log.find("[AssetLoader] event =(onIoError)"); at != std::string::npos;
         at = log.find("[AssetLoader] event =(onIoError)", at + 1))
        ++count;
    // The malformed bad.json is not among the three: its bytes could be read, and it fails only
    // when parsed.
    EXPECT_EQ(count, 3u) << log;  // the vanished file, the undecodable picture, the missing address
}

TEST_F(AssetLoaderTest, AFolderLinkThatLoopsBackEndsTheWalk) {
    tree.writeText("loop/a.json", "{}");
    // The link points to its own folder, so loop/self/self and so on would never end; the walk
    // stops at a depth limit and logs it, and a.json is still loaded.
    std::filesystem::create_directory_symlink(".", tree.content() / "loop/self");
    loader().add(std::filesystem::path("loop"));
    ASSERT_TRUE(loadQueued());
    EXPECT_NE(store().getObject("a"), nullptr);
    EXPECT_NE(AssetTestTree::log().find("folder too deep"), std::string::npos);
}

TEST_F(AssetLoaderTest, MissingFoldersAreLoggedAndAnEmptyGroupCompletesAtOnce) {
    bool done = false;
    loader().add(std::filesystem::path("no/such/folder"));
    // The missing folder queued nothing, so the callback comes inside load() itself, without a
    // frame being pumped.
    loader().load([&] { done = true; });
    EXPECT_TRUE(done);
    EXPECT_NE(AssetTestTree::log().find("File or directory not found: '" +
                                        (tree.content() / "no/such/folder").string() + "'"),
              std::string::npos);
}

TEST_F(AssetLoaderTest, StartUpGroupFromFilesThenFromItsCache) {
    writeStartUp();
    ASSERT_TRUE(loadBegin());
    const auto cacheFile = tree.data() / "cache/launch_game.bin";
    ASSERT_TRUE(std::filesystem::exists(cacheFile));
    EXPECT_NE(AssetTestTree::log().find("Write launch_game cache, file size = "), std::string::npos);
    // A cache can be built again from the content files, so it is kept out of the device's backup.
    EXPECT_TRUE(vexel::StorageFolder::instance().isMarkedDoNotBackUp(cacheFile));

    // The same checks run twice, first on the store filled from files and then on the one filled
    // from the cache. The reload happens at the end of the first pass.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "from files" : "from the cache");
        auto atlas = store().getTextureAtlas("GUI_1_SD");
        ASSERT_NE(atlas, nullptr);
        EXPECT_EQ(atlas->getRegion("BTN_CLOSE_BODY")->height, 12);
        EXPECT_EQ(atlas->texture()->source()->pixels().at(0, 0)[2], 0x99);
        EXPECT_EQ(Config::atlasCount("GUI_"), 1);
        ASSERT_NE(store().getBitmapFont("blockheavy"), nullptr);
        EXPECT_TRUE(vexel::FontRegistry::has("blockheavy"));
        EXPECT_NE(store().getBitmapFont("blockheavy")->glyph('A'), nullptr);
        EXPECT_EQ(store().getTexture("blockheavy"), nullptr) << "the font owns its page";
        ASSERT_NE(AssetLib::getLocalizationXml("ru"), nullptr);
        EXPECT_STREQ(AssetLib::getLocalizationXml("ru")->child("LocalizationText").child_value("text"), "ru");
        // On the second pass the data folder is already deleted, so this value can only have come
        // out of the cache.
        EXPECT_EQ((*store().getObject("prices"))["life"], 90);
        EXPECT_NE(store().getObject("FONTS_MOB"), nullptr);
        EXPECT_NE(store().getObject("MENU_TIPS_V"), nullptr);
        EXPECT_NE(store().getObject("location-0-level-0"), nullptr);
        EXPECT_EQ(store().getSound("click"), nullptr) << "not a folder of the group";

        // The log is not reset here, because the check below needs the lines of both runs.
        AssetTestTree::newRun();
        if (run == 0) {
            // Files changed after the cache was written are not read: the cache stands for them.
            std::filesystem::remove_all(tree.content() / "data");
            ASSERT_TRUE(loadBegin());
            const std::string log = AssetTestTree::log();
            EXPECT_NE(log.find("Read launch_game cache, file size = "), std::string::npos);
            // The first and the last match are the same position, so the line occurs no more than
            // once over both runs.
            EXPECT_EQ(log.find("Write launch_game"), log.rfind("Write launch_game"))
                << "a cache is written once";
        }
    }
}

TEST_F(AssetLoaderTest, LocalisationDocumentsAreHandedToListeners) {
    tree.writeLocalization("localization/eng.xml", "eng");
    std::vector<std::string> heard;
    auto token =
        loader().onLocalization([&](const std::string& lang, std::shared_ptr<pugi::xml_document> doc) {
            // Joins the language handed to the listener with the text inside the document, so that
            // a mismatch of either shows.
            heard.push_back(lang + ":" + doc->child("LocalizationText").child_value("text"));
        });
    ASSERT_TRUE(loadBegin());
    EXPECT_EQ(heard, std::vector<std::string>{"eng:eng"});
    EXPECT_NE(AssetTestTree::log().find("loaded localization eng"), std::string::npos);
}

TEST_F(AssetLoaderTest, AnUnreadableCacheIsDeletedAndTheGroupReadFromItsFiles) {
    writeStartUp();
    // Paths are relative to the content folder, so this one climbs out of it to the cache folder
    // beside it and puts the broken file there before the first load.
    tree.writeText("../cache/launch_game.bin", "this is no zlib stream");
    ASSERT_TRUE(loadBegin());
    EXPECT_NE(store().getTextureAtlas("GUI_1_SD"), nullptr);
    EXPECT_NE(AssetTestTree::log().find("unreadable cache launch_game deleted"), std::string::npos);
    // The file was written again from the files and reads back.
    AssetTestTree::newRun();
    ASSERT_TRUE(loadBegin());
    EXPECT_NE(AssetTestTree::log().find("Read launch_game cache"), std::string::npos);
    EXPECT_NE(store().getTextureAtlas("GUI_1_SD"), nullptr);
}

// Each case goes through three runs: damaged, where the group completes but no cache is written;
// repaired, where it is read from files and cached; and a last one that takes it from the cache. A
// cache written in the first run would hide the repaired file from then on.
TEST_F(AssetLoaderTest, AGroupWithAnUnreadableFileIsNotCachedSoTheRepairedFileShowsNextRun) {
    struct Case {
        const char* what;
        std::function<void(AssetTestTree&)> damage;
    };
    const Case cases[] = {
        {"a truncated picture",
         [](AssetTestTree& t) {
             t.writePng("textures/gui_mob/PHOTO.png", 4, 4, 0x00FF00);
             auto bytes = vexel::readFileBytes(t.content() / "textures/gui_mob/PHOTO.png");
             // Half of the bytes leave a picture that can be read from disk but not decoded.
             bytes->resize(bytes->size() / 2);
             t.writeBytes("textures/gui_mob/PHOTO.png", *bytes);
         }},
        {"a malformed data object",
         [](AssetTestTree& t) { t.writeText("data/figures/PHOTO.json", "{\"life\": "); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        freshRun();
        std::filesystem::remove_all(tree.content());
        // The case before ends with a good cache, which would be read in place of the damaged
        // files.
        std::filesystem::remove_all(tree.data() / "cache");
        writeStartUp();
        c.damage(tree);
        ASSERT_TRUE(loadBegin());
        // The two cases damage different kinds of file under one name, so neither a texture nor an
        // object may exist.
        EXPECT_FALSE(store().getTexture("PHOTO") || store().getObject("PHOTO"));
        EXPECT_FALSE(std::filesystem::exists(tree.data() / "cache/launch_game.bin"));
        EXPECT_NE(AssetTestTree::log().find("cache launch_game not written: 1 file(s) could not be read"),
                  std::string::npos);

        // Repaired: the next run reads it and caches the whole group, and the run after that
        // takes it from the cache.
        tree.writePng("textures/gui_mob/PHOTO.png", 4, 4, 0x00FF00);
        // Removing a file that is not there does no harm, so this repair serves both cases: the
        // picture case has no PHOTO.json.
        std::filesystem::remove(tree.content() / "data/figures/PHOTO.json");
        freshRun();
        ASSERT_TRUE(loadBegin());
        EXPECT_NE(store().getTexture("PHOTO"), nullptr);
        EXPECT_TRUE(std::filesystem::exists(tree.data() / "cache/launch_game.bin"));
        freshRun();
        ASSERT_TRUE(loadBegin());
        EXPECT_NE(AssetTestTree::log().find("Read launch_game cache"), std::string::npos);
        EXPECT_NE(store().getTexture("PHOTO"), nullptr);
    }
}

// An added file makes a cache outdated, unlike the deleted folder in the start-up test above,
// which goes unnoticed. The second run drops the cache and reads the files; the third must find
// the new cache complete.
TEST_F(AssetLoaderTest, ACacheThatLacksAFileOfItsFoldersIsRebuilt) {
    writeStartUp();
    ASSERT_TRUE(loadBegin());
    // A file that came after the cache was written (an older cache, or one a bug left short).
    tree.writePng("textures/gui_mob/PHOTO.png", 4, 4, 0x00FF00);
    freshRun();
    ASSERT_TRUE(loadBegin());
    EXPECT_NE(store().getTexture("PHOTO"), nullptr);
    EXPECT_NE(AssetTestTree::log().find("PHOTO.png, deleted; reading its files"), std::string::npos);
    // Without an empty log the "deleted" line of the run before would fail the last check on it.
    freshRun();
    ASSERT_TRUE(loadBegin());
    EXPECT_NE(AssetTestTree::log().find("Read launch_game cache"), std::string::npos);
    EXPECT_EQ(AssetTestTree::log().find("deleted; reading its files"), std::string::npos);
    EXPECT_NE(store().getTexture("PHOTO"), nullptr);
}

TEST_F(AssetLoaderTest, FullDiskLeavesTheGroupCompleteAndUncached) {
    writeStartUp();
    // Leaves too little room for the cache, while reading the files needs none. The group must
    // complete all the same, with one alert for the player.
    vexel::StorageFolder::instance().setFreeSpaceOverride(100);
    ASSERT_TRUE(loadBegin());
    EXPECT_NE(store().getTextureAtlas("GUI_1_SD"), nullptr);
    EXPECT_FALSE(std::filesystem::exists(tree.data() / "cache/launch_game.bin"));
    EXPECT_NE(AssetTestTree::log().find("[AssetsCache] Disk is full"), std::string::npos);
    ASSERT_EQ(vexel::NativeAlert::shown().size(), 1u);
    EXPECT_EQ(vexel::NativeAlert::shown()[0].title, "Недостаточно места на диске");
    EXPECT_EQ(vexel::NativeAlert::shown()[0].buttons, std::vector<std::string>{"OK"});
}

TEST_F(AssetLoaderTest, DeviceHandsResultsOverOnlyWhileActive) {
    tree.writeText("d/a.json", "{}");
    Config::isAndroid = true;
    // Deactivated before the load starts, so twenty passes bring no result. Once the program is
    // active again the same load ends by itself, without a second request.
    vexel::Lifecycle::instance().notifyDeactivate();
    loader().add(std::filesystem::path("d"));
    bool done = false;
    loader().load([&] { done = true; });
    EXPECT_FALSE(AssetTestTree::pumpUntil([&] { return done; }, 20));
    EXPECT_EQ(store().getObject("a"), nullptr);
    vexel::Lifecycle::instance().notifyActivate();
    EXPECT_TRUE(AssetTestTree::pumpUntil([&] { return done; }));
    EXPECT_NE(store().getObject("a"), nullptr);
}

// --- locations ---

class AssetLoaderLocations : public AssetLoaderTest {
protected:
    // Thirteen locations, each with one level file and one atlas. Thirteen is the highest number
    // used here, and 1 beside 10 to 13 gives names that begin alike.
    void SetUp() override {
        for (int n = 1; n <= 13; ++n) {
            const std::string loc = "location_" + std::to_string(n);
            tree.writeText("data/levels/" + loc + "/location-" + std::to_string(n) + "-level-1.json",
                           "{\"steps\": 1}");
            tree.writeAtlas("textures/map/locations/" + loc, "LEVEL_" + std::to_string(n) + "_SD",
                            {{"BG", 0, 0, 2, 2}});
        }
    }
    // Returns a copy, in the order in which the locations were loaded.
    std::vector<int32_t> loaded() { return loader().locationsLodedList; }
    bool loadLocs(std::vector<int32_t> locs) {
        bool done = false;
        loader().loadLocations(std::move(locs), [&] { done = true; });
        return AssetTestTree::pumpUntil([&] { return done; });
    }
    static void at(int32_t loc, int32_t last) {
        // The number is captured by value because these functions stay installed after at() has
        // returned; a reference to the parameter would dangle.
        AssetLoader::playerLocations().loc = [loc] { return loc; };
        AssetLoader::playerLocations().lastLocaton = [last] { return last; };
    }
};

TEST_F(AssetLoaderLocations, LoadingOneLocationFillsTheStoreAndTheList) {
    std::vector<int32_t> each;
    bool done = false;
    // The per-location callback answers every number asked for, in the given order, while the list
    // of loaded locations takes only those that exist.
    loader().loadLocations(
        {3, 99, 5}, [&] { done = true; }, [&](int32_t n) { each.push_back(n); });
    ASSERT_TRUE(AssetTestTree::pumpUntil([&] { return done; }));
    EXPECT_EQ(each, (std::vector<int32_t>{3, 99, 5}));
    EXPECT_EQ(loaded(), (std::vector<int32_t>{3, 5}))
        << "a number above the last location is answered, not loaded";
    EXPECT_NE(store().getTextureAtlas("LEVEL_3_SD"), nullptr);
    EXPECT_NE(store().getObject("location-5-level-1"), nullptr);
    EXPECT_NE(AssetTestTree::log().find("Location 3 assets load in "), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(tree.data() / "cache/location_3.bin"));
}

TEST_F(AssetLoaderLocations, AlreadyLoadedOrEmptyListCallsBackAtOnce) {
    ASSERT_TRUE(loadLocs({4}));
    std::vector<int32_t> each;
    bool done = false;
    loader().loadLocations(
        {4}, [&] { done = true; }, [&](int32_t n) { each.push_back(n); });
    // Nothing has been pumped since the second request, so both callbacks must have run inside
    // loadLocations(). The list still holds 4 once.
    EXPECT_TRUE(done);
    EXPECT_EQ(each, std::vector<int32_t>{4});
    EXPECT_EQ(loaded(), std::vector<int32_t>{4});
    bool empty = false;
    loader().loadLocations({}, [&] { empty = true; });
    EXPECT_TRUE(empty);
}

TEST_F(AssetLoaderLocations, ARequesterOfALoadUnderWayIsCalledBackWhenItEnds) {
    bool first = false, second = false;
    loader().loadLocations({6}, [&] { first = true; });
    // The second request joins the load already running: both callbacks come, and 6 is entered in
    // the list a single time.
    loader().loadLocations({6}, [&] { second = true; });
    EXPECT_TRUE(loader().isLocationLoading(6));
    ASSERT_TRUE(AssetTestTree::pumpUntil([&] { return first && second; }));
    EXPECT_EQ(loaded(), std::vector<int32_t>{6});
}

// The second group is asked for before any frame has run, so it has to wait its turn without being
// lost or breaking off the first.
TEST_F(AssetLoaderLocations, GroupsAskedForWhileOneRunsFollowIt) {
    bool locations = false, ingame = false;
    loader().loadLocations({1, 2}, [&] { locations = true; });
    loader().loadIngame([&] { ingame = true; });
    ASSERT_TRUE(AssetTestTree::pumpUntil([&] { return locations && ingame; }));
    EXPECT_EQ(loaded(), (std::vector<int32_t>{1, 2}));
}

// The centre is `last`, or `loc` when the flag is set, and the locations beside it are loaded
// without the centre itself. Last 5 gives 4 and 6; at the ends only one neighbour exists, so 1
// gives 2 and 13 gives 12.
TEST_F(AssetLoaderLocations, LoadMapLoadsTheNeighboursOfTheCentre) {
    struct Case {
        int32_t loc, last;
        bool sych;
        std::vector<int32_t> expected;
    };
    const std::vector<Case> cases{{9, 1, false, {2}}, {9, 13, false, {12}}, {9, 5, false, {4, 6}},
                                  {1, 5, true, {2}},  {13, 5, true, {12}},  {7, 1, true, {6, 8}}};
    for (const auto& c : cases) {
        SCOPED_TRACE("loc " + std::to_string(c.loc) + " last " + std::to_string(c.last));
        // Empties the list first, so that the comparison below sees only what this case loaded.
        loader().unloadMap(true);
        at(c.loc, c.last);
        Config::sychClickBtn = c.sych;
        bool done = false;
        loader().loadMap([&] { done = true; });
        ASSERT_TRUE(AssetTestTree::pumpUntil([&] { return done; }));
        EXPECT_EQ(loaded(), c.expected);
    }
}

// With 1, 2, 3, 4 and 6 loaded, a last location of 3 takes away 2 and 4 and leaves 1, 3 and 6. For
// 1 only location 2 goes. The flag for everything ignores the centre.
TEST_F(AssetLoaderLocations, UnloadMapTakesTheNeighboursOfTheLastPlayedOrEverything) {
    struct Case {
        int32_t last;
        bool all;
        std::vector<int32_t> left;
    };
    const std::vector<Case> cases{
        {1, false, {1, 3, 4, 6}}, {5, false, {1, 2, 3}}, {3, false, {1, 3, 6}}, {5, true, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE("last " + std::to_string(c.last));
        loader().unloadMap(true);
        ASSERT_TRUE(loadLocs({1, 2, 3, 4, 6}));
        // Both numbers are set alike, so the result does not depend on which of them is taken as
        // the centre.
        at(c.last, c.last);
        loader().unloadMap(c.all);
        EXPECT_EQ(loaded(), c.left);
    }
}

// "LEVEL_1" is also the beginning of "LEVEL_10_SD", so removal by a bare prefix would take
// location 10 along with it.
TEST_F(AssetLoaderLocations, UnloadingLocationOneLeavesLocationTenInPlace) {
    ASSERT_TRUE(loadLocs({1, 10}));
    loader().unloadLocation(1);
    EXPECT_EQ(store().getTextureAtlas("LEVEL_1_SD"), nullptr);
    EXPECT_EQ(store().getObject("location-1-level-1"), nullptr);
    EXPECT_NE(store().getTextureAtlas("LEVEL_10_SD"), nullptr);
    EXPECT_NE(store().getObject("location-10-level-1"), nullptr);
    EXPECT_EQ(loaded(), std::vector<int32_t>{10});
    // Location 7 was never loaded; unloading it must leave the list as it is.
    loader().unloadLocation(7);
    EXPECT_EQ(loaded(), std::vector<int32_t>{10});
}

TEST_F(AssetLoaderLocations, ALocationReadFromItsCacheCanBeUnloadedToo) {
    ASSERT_TRUE(loadLocs({2}));
    loader().unloadLocation(2);
    // The first load left a cache file behind, and unloading empties the store without deleting
    // that file, so this load comes from the cache. Its entries must be removable like those read
    // from files.
    ASSERT_TRUE(loadLocs({2}));
    EXPECT_NE(AssetTestTree::log().find("Read location_2 cache"), std::string::npos);
    EXPECT_NE(store().getTextureAtlas("LEVEL_2_SD"), nullptr);
    loader().unloadLocation(2);
    EXPECT_EQ(store().getTextureAtlas("LEVEL_2_SD"), nullptr);
    EXPECT_EQ(store().getObject("location-2-level-1"), nullptr);
}

TEST_F(AssetLoaderTest, UnloadIngameRemovesItsAtlasesAndDataAndForgetsThePool) {
    tree.writeAtlas("textures/ingame", "INGAME_1_SD", {{"BLOCK_CUBE_RED", 0, 0, 4, 4}});
    tree.writeText("anim_mob/ingame/INGAME_SCORE_PANEL_V.json", "{}");
    // Lies in the in-game folder and is loaded with the group, yet it has to survive the
    // unloading.
    tree.writeBytes("textures/ingame/fx.mp3", {1, 2});
    bool done = false;
    loader().loadIngame([&] { done = true; });
    ASSERT_TRUE(AssetTestTree::pumpUntil([&] { return done; }));
    // Fetching the texture once puts it into the pool, so the last check can tell whether the pool
    // was emptied: an old entry would hand back this same texture.
    auto before = AssetLib::getInGameTexture("BLOCK_CUBE_RED");
    EXPECT_EQ(before->texture(), store().getTextureAtlas("INGAME_1_SD")->getTexture("BLOCK_CUBE_RED"));
    loader().unloadIngame();
    EXPECT_EQ(store().getTextureAtlas("INGAME_1_SD"), nullptr);
    EXPECT_EQ(store().getObject("INGAME_SCORE_PANEL_V"), nullptr);
    EXPECT_NE(store().getSound("fx"), nullptr) << "sounds stay";
    EXPECT_EQ(Config::atlasCount("INGAME_"), 0);
    EXPECT_NE(AssetLib::getInGameTexture("BLOCK_CUBE_RED")->texture(), before->texture())
        << "the pool was emptied";
}

TEST_F(AssetLoaderTest, TexturesAreReadAgainAfterALostContext) {
    tree.writePng("r/pic.png", 2, 2, 0x00FF00);
    loader().add(std::filesystem::path("r"));
    ASSERT_TRUE(loadQueued());
    // Taken before the restoration and checked after it: the pixels must come back into this same
    // source, since whoever shows the texture keeps hold of it.
    auto source = store().getTexture("pic")->source();
    source->setPixels(vexel::PixelBuffer(2, 2));  // what the lost context left
    loader().restoreTextures();
    AssetTestTree::pumpUntil([&] { return !loader().isRestoring(); });
    // The picture was written as 0x00FF00, so the green channel, index 1, and the alpha, index 3,
    // are both full.
    EXPECT_EQ(source->pixels().at(1, 1)[1], 0xFF);
    EXPECT_EQ(source->pixels().at(1, 1)[3], 0xFF);

    // With its file gone the restoration must still come to an end, log the failure and leave the
    // texture at its size.
    std::filesystem::remove(tree.content() / "r/pic.png");
    loader().restoreTextures();
    AssetTestTree::pumpUntil([&] { return !loader().isRestoring(); });
    EXPECT_NE(AssetTestTree::log().find("Texture restoration failed: "), std::string::npos);
    EXPECT_EQ(source->width(), 2) << "the texture stays as it was";
}

}  // namespace
}  // namespace nestora
