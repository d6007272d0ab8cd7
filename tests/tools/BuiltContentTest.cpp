// The lint of the content this build made (run the build first: it makes the tree).

#include "tools/content-lint/ContentLint.h"
#include "tools/layout-compiler/LayoutValidator.h"
#include "tools/pack-builder/PackBuilder.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <fstream>
#include <iostream>
#include <set>

namespace nestora::content {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Built from a path fixed at compile time, so the tests find the tree from whatever folder they
// are started in.
const fs::path kAssets = fs::path(NESTORA_BINARY_DIR) / "assets";

// Every sound the game plays, by the names its sound table gives them.
const std::vector<std::string> kSoundNames = {
    "menu3_1",
    "in_game2",
    "button",
    "button1",
    "button2",
    "wind_open",
    "wind_open_1",
    "buy",
    "lvl_open",
    "new_level",
    "stars",
    "timer_1",
    "scale_unlock_grig",
    "collect",
    "fireworks",
    "redy",
    "go",
    "ready_go",
    "ready_go_1",
    "win",
    "win_melody",
    "fail_melody",
    "level_compl",
    "evil_laugh",
    "jelly_up2",
    "jelly_up_grass",
    "jelly_three",
    "jelly_ready",
    "jelly_many",
    "jelly_lost",
    "wrong",
    "bomb_ready",
    "bomb_defolt",
    "bomb_variant_1",
    "ball",
    "frog",
    "egg_ready",
    "lotos_ready",
    "lotos_use",
    "grid_to_next_row",
    "points_for_nestling",
    "filling_rocket",
    "bird_free",
    "bird_free_1",
    "bird_free_end",
    "bird_lost",
    "use_balls_ready",
    "use_brush_ready",
    "use_key_ready",
    "use_marshmelow_ready",
    "use_rainbow_ready",
    "use_spoon_ready",
    "use_time_ready",
    "cloud_ready",
    "cloud_ready_variant_1",
    "cloud_ready_variant_2",
    "use_balls",
    "use_brush",
    "use_key",
    "use_marshmelow",
    "use_rainbow",
    "use_spoon",
    "use_time",
    "cloud_use",
    "pick",
    "otlichno",
    "superr",
    "kruto",
    "prevoshodno",
    "prevoshodno2",
    "porazitelno",
    "izumitilno",
    "vpecetlaushe",
    "potresayhe",
    "neveroitno",
    "zamechatelno",
    "precrastno",
    "nesrovnenno",
    "izabretatelno",
    "velecolepno",
    "mudro",
    "razumno",
    "ydivitelno",
    "spin",
    "sector",
    "prize",
    "big_prize",
};

// Each lint error becomes a failure of its own, so one run lists them all. What the lint could not
// check is only printed and does not fail the test.
TEST(BuiltContent, PassesTheLint) {
    ASSERT_TRUE(fs::is_directory(kAssets)) << kAssets << ": build the content first";
    auto report = ContentLint::run(kAssets, kSoundNames);
    for (const auto& e : report.errors) ADD_FAILURE() << e;
    for (const auto& u : report.unchecked) std::cout << "not checked yet: " << u << "\n";
}

TEST(BuiltContent, HoldsTheInterfaceTextsInRussianAndEnglish) {
    // Both documents stay loaded for the whole test, because each key below is looked up in the
    // two languages side by side.
    std::map<std::string, pugi::xml_document> docs;
    for (const char* lang : {"ru", "eng"}) {
        ASSERT_TRUE(docs[lang].load_file((kAssets / "localization" / (std::string(lang) + ".xml")).c_str()))
            << lang;
        // The root element names its own language, so a file saved under the other language's name
        // is caught here.
        EXPECT_EQ(std::string(docs[lang].document_element().attribute("localization_name").as_string()),
                  lang);
    }
    // Keys the start-up and the screen framework read.
    for (const char* key :
         {"TEXT_NO_CONNECTION", "TEXT_TITLE", "TEXT_SHOP_STORES__1", "name_pick", "names_pick", "name_life",
          "booster", "name_100", "desc_jackpot_1", "desc_jackpot_3", "prize_jackpot_add"})
        for (auto& [lang, doc] : docs)
            EXPECT_TRUE(doc.document_element().child(key)) << key << " in " << lang;
    // One text is compared in full, which also shows that the Cyrillic letters came through as
    // UTF-8. If the key were missing, pugixml would give an empty string and the comparison would
    // fail without a crash.
    EXPECT_STREQ(docs["ru"].document_element().child("TEXT_GO").text().get(), "Вперёд!");
}

// The praise words show their keys' texts, in the bitmap fonts the popup and the flying score use.
TEST(BuiltContent, HoldsThePraiseWordsAndTheirFonts) {
    // A missing element and an empty one both read as "", so the one comparison below catches
    // either. The texts themselves are not checked.
    for (const char* lang : {"ru", "eng"}) {
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file((kAssets / "localization" / (std::string(lang) + ".xml")).c_str())) << lang;
        for (const char* key :
             {"GREAT", "COOL", "SUPER", "EXCELLENT", "FANTASTIC", "AMAZING", "BRILLIANT", "IMPRESSIVELY",
              "UNBELIEVABLE", "COMPLETED", "PERFECT", "MARVELOUS", "MAJESTIC", "INCREDIBLE", "INGENIOUS",
              "EMBARRASSINGLY", "CLEVER", "REASONABLE", "AWESOME"})
            EXPECT_STRNE(doc.document_element().child(key).text().get(), "") << key << " in " << lang;
    }
    // Seven fonts in three scales make 21 files, each of which must exist; their content is not
    // read here.
    for (const char* font : {"blockheavy", "blockheavy_100", "heavy_blue", "heavy_green", "heavy_red",
                             "heavy_pink", "heavy_yellow"})
        for (const char* scale : {"SD", "MD", "HD"})
            EXPECT_TRUE(fs::exists(kAssets / "font" / scale / (std::string(font) + ".fnt")))
                << font << " " << scale;
}

// Reads the test layouts from their own folder beside the asset tree, but looks their labels up in
// the Russian texts of the real content. Only the Russian file is consulted.
TEST(BuiltContent, TestLayoutsArePlayableAndTheirLabelsHaveTexts) {
    fs::path dir = fs::path(NESTORA_BINARY_DIR) / "test-assets/anim_mob/test";
    ASSERT_TRUE(fs::is_directory(dir));
    pugi::xml_document ru;
    ASSERT_TRUE(ru.load_file((kAssets / "localization/ru.xml").c_str()));
    std::set<std::string> layouts;
    for (const auto& e : fs::directory_iterator(dir)) {
        // The file name without its extension is the layout's name. The names are collected for
        // the check after the loop, which is also what makes an empty folder fail.
        layouts.insert(e.path().stem().string());
        std::ifstream in(e.path());
        json layout = json::parse(in);
        auto problems = LayoutValidator::validate(layout, e.path().stem().string());
        // Problems are added as failures without stopping, so the remaining layouts are still
        // examined.
        for (const auto& p : problems) ADD_FAILURE() << p;
        // "data" maps each frame to its entries, and an entry is an object that has the part's
        // name as its key. Only the first key is read, so an entry must hold at least one.
        for (const auto& [frame, entries] : layout["data"].items())
            for (const auto& entry : entries) {
                std::string part = entry.begin().key();
                // Parts that are not labels need no text and are passed over.
                if (LayoutValidator::isLabelName(part)) {
                    EXPECT_TRUE(ru.document_element().child(part.c_str()))
                        << e.path().filename() << ": " << part;
                }
            }
    }
    // Portrait and landscape variants, a layout without states, one with several.
    for (const char* name :
         {"TEST_DIALOG_V", "TEST_DIALOG_H", "TEST_ELEMENT", "TEST_GAME_FX", "TEST_NESTED", "TEST_TIPS"})
        EXPECT_TRUE(layouts.count(name)) << name;
}

// Packs the same tree twice at the same version into two folders and expects equal manifests and
// equal bytes, then compares the tree digest with that of the packs the build made. A packer that
// let the time or the output folder into its files would fail here.
TEST(BuiltContent, PacksAreTheSameForTheSameTree) {
    test::TempDir dir;
    // The version is part of the tree's digest: build at the version the build's packs carry.
    std::ifstream built(fs::path(NESTORA_BINARY_DIR) / "packs/manifest.json");
    // Stops here when the build has made no packs, since the version to build at comes from their
    // manifest.
    ASSERT_TRUE(built);
    const json builtManifest = json::parse(built);
    const int version = builtManifest.at("contentVersion").get<int>();
    auto one = PackBuilder::build(kAssets, dir / "one", version);
    auto two = PackBuilder::build(kAssets, dir / "two", version);
    // The streamed message is evaluated only when the assertion fails, so front() is not called on
    // an empty list.
    ASSERT_TRUE(one.errors.empty()) << one.errors.front();
    ASSERT_TRUE(two.errors.empty());
    // Compares the manifests as text. Once they agree, the pack paths of the first one also hold
    // for the second, and the loop below uses them for both folders.
    EXPECT_EQ(one.manifest.dump(), two.manifest.dump());
    for (const auto& pack : one.manifest["packs"]) {
        auto path = pack["path"].get<std::string>();
        std::ifstream a(dir / "one" / path, std::ios::binary), b(dir / "two" / path, std::ios::binary);
        std::string x((std::istreambuf_iterator<char>(a)), {}), y((std::istreambuf_iterator<char>(b)), {});
        // Two files that could not be opened would both read as empty and compare equal, so
        // emptiness is ruled out first.
        EXPECT_FALSE(x.empty()) << path;
        EXPECT_EQ(x, y) << path;
    }
    // And the build's own packs were made from this very tree.
    EXPECT_EQ(builtManifest["treeMd5"], one.manifest["treeMd5"]);
}

}  // namespace
}  // namespace nestora::content
