// The art and fonts in content/ build and hold what the client asks for by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "tests/support/TempDir.h"
#include "tools/font-baker/lib/FontBaker.h"
#include "tools/font-baker/lib/FontRecipe.h"
#include "tools/picture-compiler/lib/AtlasXml.h"
#include "tools/picture-compiler/lib/FileText.h"
#include "tools/picture-compiler/lib/PictureCompiler.h"

namespace {

namespace fs = std::filesystem;
using namespace nestora;

// Built from the NESTORA_SOURCE_DIR macro, so the tests read the shipped content tree whatever
// directory they are run from.
const fs::path kContent = fs::path(NESTORA_SOURCE_DIR) / "content";

TEST(ShippedArt, StartUpPicturesAreBuiltInAndTheSpinnerIsInTheInterfaceAtlas) {
    test::TempDir dir;
    art::ArtRecipe recipe;
    std::vector<std::string> errors;
    // All the .json files lying directly in content/art are merged into one recipe. The iterator
    // does not enter subfolders and gives no fixed order, so the result must not depend on which
    // file is added first.
    for (const auto& e : fs::directory_iterator(kContent / "art")) {
        if (e.path().extension() != ".json") continue;
        auto text = art::FileText::read(e.path().string());
        ASSERT_TRUE(text);
        recipe.add(nlohmann::json::parse(*text), e.path().filename().string(), errors);
    }
    // Both outputs go below the temporary folder, so the source tree is not written to. SD is the
    // one size asked for, which is why the paths checked below contain SD.
    art::PictureCompiler::Options o{
        (kContent / "art").string(), (dir / "assets").string(), (dir / "builtin").string(), {{"SD", 1.0}}};
    ASSERT_TRUE(art::PictureCompiler::run(recipe, o, errors)) << (errors.empty() ? "" : errors[0]);

    for (const char* name :
         {"TITLE", "COMPANY", "LOGO_en", "LOGO_ru", "PROGRES_1", "PROGRES_2", "LOADER_CLIP"})
        EXPECT_TRUE(fs::exists(dir / "builtin/SD" / (std::string(name) + ".png"))) << name;

    std::string imagePath;
    // If the atlas file is missing, value_or passes empty text to the parser, so an empty optional
    // is never dereferenced.
    auto entries = art::AtlasXml::read(
        art::FileText::read((dir / "assets/textures/SD/gui_mob/GUI_1_SD.xml").string()).value_or(""),
        imagePath);
    ASSERT_TRUE(entries);
    std::set<std::string> names;
    for (const auto& e : *entries) names.insert(e.name);
    EXPECT_TRUE(names.count("LOADER_CLIP"));
}

TEST(ShippedFonts, EveryFontTheCodeNamesIsBakedAndTheStyleTableChecksOut) {
    auto text = art::FileText::read((kContent / "fonts/fonts.json").string());
    ASSERT_TRUE(text);
    fonts::FontRecipe recipe;
    std::vector<std::string> errors;
    ASSERT_TRUE(fonts::FontRecipe::fromJson(nlohmann::json::parse(*text), "/usr/share/fonts/truetype/dejavu",
                                            recipe, errors))
        << (errors.empty() ? "" : errors[0]);
    std::set<std::string> baked;
    // These names come from the recipe alone, which keeps the check quick; a real bake is done for
    // one font further down.
    for (const auto& f : recipe.fonts) baked.insert(f.name);
    for (const char* name : {"blockheavy", "blockheavy_100", "heavy_blue", "heavy_green", "heavy_red",
                             "heavy_pink", "heavy_yellow", "sansus_pink", "sansus2"})
        EXPECT_TRUE(baked.count(name)) << name;

    // Table names are relative to content/fonts. Each table is checked against the recipe that
    // lists it.
    for (const auto& table : recipe.styleTables) {
        auto t = art::FileText::read((kContent / "fonts" / table).string());
        ASSERT_TRUE(t) << table;
        EXPECT_TRUE(recipe.checkStyleTable(nlohmann::json::parse(*t), table, errors))
            << (errors.empty() ? "" : errors[0]);
    }
    // The display font must show the Russian interface.
    std::string error;
    // The search may reach the end of the list, so the ASSERT_NE below has to come before the
    // iterator is dereferenced.
    auto heavy = std::find_if(recipe.fonts.begin(), recipe.fonts.end(),
                              [](const auto& f) { return f.name == "blockheavy"; });
    ASSERT_NE(heavy, recipe.fonts.end());
    auto font = fonts::FontBaker::bake(*heavy, 0.5, fonts::charsetOf(*heavy), error);
    ASSERT_TRUE(font) << error;
    // U+0410 to U+044F are the 64 letters from А to я. Ё (U+0401) and ё (U+0451) lie outside this
    // run of code points.
    for (uint32_t cp = 0x410; cp <= 0x44F; ++cp) EXPECT_TRUE(font->glyph(cp)) << "U+" << std::hex << cp;
}

}  // namespace
