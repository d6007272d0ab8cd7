/*
 * Runs the picture compiler from an in-memory recipe and SVG sources to finished atlases, single
 * pictures and JPEG files in a temporary folder. The fixture writes the sources and supplies a
 * valid recipe; a test changes its copy, runs it and reads the output back with the tool's own XML
 * and PNG readers. Refused recipes must name a reason and leave no output folder. The last tests
 * check atlas names, recipe shapes and the atlas XML without rendering anything.
 */
#include "tools/picture-compiler/lib/PictureCompiler.h"

#include <gtest/gtest.h>
#include <algorithm>

#include <filesystem>

#include "tests/support/FileBytes.h"
#include "tests/support/TempDir.h"
#include "tools/picture-compiler/lib/AtlasXml.h"
#include "tools/picture-compiler/lib/PngFile.h"
#include "tools/picture-compiler/lib/SvgRenderer.h"
#include "vexel/textures/ImageDecoder.h"

namespace {

namespace fs = std::filesystem;
using nestora::test::readAll;
using nestora::test::writeAll;
using namespace nestora::art;
using nlohmann::json;

// A soft round stone away from the edges (so it trims), coloured by its template parameter.
const char* kStone =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="30" viewBox="0 0 40 30">)svg"
    R"svg(<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#FFFFFF"/>)svg"
    R"svg(<stop offset="1" stop-color="{{BODY}}"/></linearGradient></defs>)svg"
    R"svg(<circle cx="{{X}}" cy="14" r="8" fill="url(#g)" stroke="#333333" stroke-width="1.5"/></svg>)svg";
// Opaque up to its edges, so there is nothing to trim; the counterpart to the stone above.
const char* kSolid =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16"><rect width="16" height="16" fill="#3366CC"/></svg>)svg";

// Shared ground for the rendering tests. GoogleTest makes a new fixture object for each test, so
// each gets its own folder and freshly written sources.
class PictureCompilerTest : public ::testing::Test {
protected:
    nestora::test::TempDir dir;
    void SetUp() override {
        writeAll(dir / "art/svg/stone.svg", kStone);
        writeAll(dir / "art/svg/solid.svg", kSolid);
    }
    // A valid recipe that uses the three ways to declare pictures: a single one, a family with one
    // template and several variants, and a clip whose parameter moves. It is returned by value, so
    // tests may edit it freely. The X track from 10 to 30 keeps the stone, about 8.75 wide to each
    // side, inside the 40-wide picture, which leaves clear columns to trim in each frame.
    json recipe() const {
        return json::parse(R"({
          "atlases": {
            "INGAME_1": { "folder": "textures/{scale}/ingame" },
            "BIRD_SMALL_OWL": { "folder": "textures/{scale}/ingame", "scaleSuffix": false }
          },
          "pictures": [
            { "name": "PLATE", "source": "svg/solid.svg", "size": [16, 16], "atlas": "INGAME_1", "builtin": true }
          ],
          "families": [
            { "source": "svg/stone.svg", "size": [40, 30], "atlas": "INGAME_1",
              "variants": { "BLOCK_CUBE_RED": { "BODY": "#D9432B", "X": 20 },
                            "BLOCK_CUBE_BLUE": { "BODY": "#2F7FD0", "X": 20 } } }
          ],
          "clips": [
            { "name": "BIRD_SMALL_RUN_OWL", "source": "svg/stone.svg", "size": [40, 30], "atlas": "BIRD_SMALL_OWL",
              "frames": 4, "params": { "BODY": "#888888" }, "tracks": { "X": [10, 30] } }
          ]
        })");
    }
    // Loads the recipe and compiles it for the given scales, writing below "out" while reading
    // from the fixture's art folder. Returns false with filled errors when either step refuses; a
    // recipe that fails to load never reaches the compiler.
    bool run(const json& doc, const fs::path& out, std::vector<std::string>& errors,
             const std::string& scales = "MD,SD,HD") {
        ArtRecipe r;
        if (!r.add(doc, "test.json", errors)) return false;
        PictureCompiler::Options o;
        o.artRoot = (dir / "art").string();
        o.assetRoot = (out / "assets").string();
        o.builtinRoot = (out / "builtin").string();
        std::string error;
        EXPECT_TRUE(PictureCompiler::parseScales(scales, o.scales, error));
        return PictureCompiler::run(r, o, errors);
    }
    // Reads an atlas file and hands out the name of its page through imagePath. If the file cannot
    // be parsed the failure is recorded and an empty list returned, so callers do not touch an
    // empty optional.
    std::vector<AtlasEntry> atlas(const fs::path& xml, std::string& imagePath) {
        auto entries = AtlasXml::read(readAll(xml), imagePath);
        EXPECT_TRUE(entries) << xml;
        return entries.value_or(std::vector<AtlasEntry>{});
    }
};

// Proves that trimming loses nothing: each region is cut from the page, put back at its offset in
// a full-size image and compared with a direct render of the same SVG.
TEST_F(PictureCompilerTest, TrimmedRegionsRestoreTheExactRender) {
    std::vector<std::string> errors;
    ASSERT_TRUE(run(recipe(), dir / "out", errors)) << (errors.empty() ? "" : errors[0]);
    // SD is the design size, MD half and HD double of it. The 16-pixel PLATE therefore comes out
    // 8, 16 and 32 wide.
    for (auto [key, factor] : {std::pair{"MD", 0.5}, std::pair{"SD", 1.0}, std::pair{"HD", 2.0}}) {
        fs::path folder = dir / "out/assets/textures" / key / "ingame";
        std::string imagePath;
        auto entries = atlas(folder / ("INGAME_1_" + std::string(key) + ".xml"), imagePath);
        EXPECT_EQ(imagePath, "INGAME_1_" + std::string(key) + ".png");
        auto page = PngFile::read((folder / imagePath).string());
        ASSERT_TRUE(page);
        // PLATE and the two family variants; the clip's frames belong to the other atlas.
        ASSERT_EQ(entries.size(), 3u);
        for (const auto& e : entries) {
            if (e.name == "PLATE") {
                EXPECT_FALSE(e.hasFrame) << "an opaque picture is not trimmed";
                EXPECT_EQ(e.rect.width, static_cast<int>(16 * factor));
                continue;
            }
            ASSERT_TRUE(e.hasFrame) << e.name;
            // The frame is the picture's size before trimming, for instance 40 * 0.5 = 20 by 30 *
            // 0.5 = 15 at MD.
            EXPECT_EQ(e.frameWidth, static_cast<int>(40 * factor));
            EXPECT_EQ(e.frameHeight, static_cast<int>(30 * factor));
            // Frame offsets are negative: they hold minus the number of clear columns cut off. The
            // stone's left edge lies near 20 - 8 - 0.75 = 11.25, so some columns must be gone at
            // each scale.
            EXPECT_LT(e.frameX, 0);
            Image restored(e.frameWidth, e.frameHeight);
            // Negating the offsets gives the place of the cut piece inside the full frame.
            restored.copyFrom(page->crop(e.rect), -e.frameX, -e.frameY);

            std::string svg, error;
            std::map<std::string, std::string> params = {
                {"BODY", e.name == "BLOCK_CUBE_RED" ? "#D9432B" : "#2F7FD0"}, {"X", "20"}};
            // The reference takes the same template values as the recipe and is rendered straight
            // at the target size. A compiler that rendered once and resized the pixels would not
            // match it.
            ASSERT_TRUE(fillTemplate(kStone, params, svg, error));
            auto direct = SvgRenderer::render(svg, e.frameWidth, e.frameHeight, error);
            ASSERT_TRUE(direct);
            // Visible pixels match exactly; clear ones only need to stay clear (their colour is
            // bled from the edge for smooth scaling).
            int mismatched = 0;
            for (int y = 0; y < direct->height(); ++y)
                for (int x = 0; x < direct->width(); ++x) {
                    const uint8_t *a = restored.pixel(x, y), *b = direct->pixel(x, y);
                    bool same = a[3] == b[3] && (b[3] == 0 || (a[0] == b[0] && a[1] == b[1] && a[2] == b[2]));
                    if (!same) ++mismatched;
                }
            EXPECT_EQ(mismatched, 0) << e.name << " at " << key;
        }
    }
    // "builtin" puts a copy of the picture as a PNG of its own under the built-in root, by scale,
    // besides its place in the atlas. At HD it is 16 * 2 = 32 wide.
    EXPECT_TRUE(fs::exists(dir / "out/builtin/HD/PLATE.png"));
    auto builtin = PngFile::read((dir / "out/builtin/HD/PLATE.png").string());
    ASSERT_TRUE(builtin);
    EXPECT_EQ(builtin->width(), 32);
}

TEST_F(PictureCompilerTest, FamilyVariantsTakeTheirColours) {
    std::vector<std::string> errors;
    ASSERT_TRUE(run(recipe(), dir / "out", errors, "SD"));
    fs::path folder = dir / "out/assets/textures/SD/ingame";
    std::string imagePath;
    auto entries = atlas(folder / "INGAME_1_SD.xml", imagePath);
    auto page = PngFile::read((folder / imagePath).string());
    ASSERT_TRUE(page);
    for (const auto& e : entries) {
        if (e.name == "PLATE") continue;
        // Low in the stone the gradient reaches its body colour.
        const uint8_t* p = page->pixel(e.rect.x + e.rect.width / 2, e.rect.y + e.rect.height - 4);
        // Index 0 is red and 2 is blue. The body colours differ by far more than 60 in these
        // channels (0xD9 - 0x2B = 174 for red, 0xD0 - 0x2F = 161 for blue), so the check holds
        // although the gradient has not quite reached them at this point.
        if (e.name == "BLOCK_CUBE_RED")
            EXPECT_GT(p[0], p[2] + 60) << "red stone";
        else
            EXPECT_GT(p[2], p[0] + 60) << "blue stone";
    }
}

TEST_F(PictureCompilerTest, APictureNameMayHoldInnerSpaces) {
    json doc = recipe();
    // The new variant joins the existing family in the copied recipe. Single spaces inside a name
    // are fine; spaces at the edge and double ones are among the refused names further down.
    doc["families"][0]["variants"]["BLOCK_BALL_RED instance 10000"] = {{"BODY", "#D9432B"}, {"X", 20}};
    std::vector<std::string> errors;
    ASSERT_TRUE(run(doc, dir / "out", errors, "SD")) << (errors.empty() ? "" : errors[0]);
    std::string imagePath;
    const auto entries = atlas(dir / "out/assets/textures/SD/ingame/INGAME_1_SD.xml", imagePath);
    EXPECT_TRUE(std::any_of(entries.begin(), entries.end(),
                            [](const AtlasEntry& e) { return e.name == "BLOCK_BALL_RED instance 10000"; }));
}

TEST_F(PictureCompilerTest, ClipFramesAreNumberedAndMoveOverTime) {
    std::vector<std::string> errors;
    ASSERT_TRUE(run(recipe(), dir / "out", errors, "SD"));
    std::string imagePath;
    auto entries = atlas(dir / "out/assets/textures/SD/ingame/BIRD_SMALL_OWL.xml", imagePath);
    EXPECT_EQ(imagePath, "BIRD_SMALL_OWL.png") << "the bird atlas carries no scale suffix";
    // One entry per frame of the clip. The checks below index up to 3, hence the assert.
    ASSERT_EQ(entries.size(), 4u);
    std::vector<int> lefts;
    for (size_t i = 0; i < entries.size(); ++i) {
        // frameName takes an index from 0 but numbers from 1: index 0 gives
        // BIRD_SMALL_RUN_OWL0001.
        EXPECT_EQ(entries[i].name, ArtRecipe::frameName("BIRD_SMALL_RUN_OWL", static_cast<int>(i)));
        // The clear columns cut off on the left tell where the stone stands, so this list follows
        // X over time.
        lefts.push_back(-entries[i].frameX);
    }
    EXPECT_EQ(entries[0].name, "BIRD_SMALL_RUN_OWL0001");
    // The looping track goes 10 -> 30 -> back towards 10.
    EXPECT_LT(lefts[0], lefts[1]);
    EXPECT_LT(lefts[1], lefts[2]);
    // The last frame is already on its way back, so the clip can start again at 10 without a jump
    // from 30.
    EXPECT_GT(lefts[2], lefts[3]);
}

// Two runs over unchanged sources must agree byte for byte in each file written, atlases, pages
// and built-in pictures alike. Anything that varies between runs, such as a time stamp in the
// output, would fail here.
TEST_F(PictureCompilerTest, SameSourcesGiveTheSameBytes) {
    std::vector<std::string> errors;
    ASSERT_TRUE(run(recipe(), dir / "a", errors));
    ASSERT_TRUE(run(recipe(), dir / "b", errors));
    size_t compared = 0;
    for (const auto& e : fs::recursive_directory_iterator(dir / "a")) {
        if (!e.is_regular_file()) continue;
        fs::path twin = dir / "b" / fs::relative(e.path(), dir / "a");
        ASSERT_TRUE(fs::exists(twin)) << twin;
        EXPECT_EQ(readAll(e.path()), readAll(twin)) << e.path();
        ++compared;
    }
    // Guards against a pass with nothing compared.
    EXPECT_GT(compared, 0u);
}

TEST_F(PictureCompilerTest, RefusesANameTwiceInOneAtlasFamilyAndWritesNothing) {
    json doc = recipe();
    // INGAME_2 is a second atlas of the INGAME family. BLOCK_CUBE_RED already goes into INGAME_1
    // through the recipe's variants, so adding it here repeats the name across two atlases, not
    // within one.
    doc["atlases"]["INGAME_2"] = {{"folder", "textures/{scale}/ingame"}};
    doc["pictures"].push_back(
        {{"name", "BLOCK_CUBE_RED"}, {"source", "svg/solid.svg"}, {"size", {16, 16}}, {"atlas", "INGAME_2"}});
    std::vector<std::string> errors;
    EXPECT_FALSE(run(doc, dir / "out", errors));
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("BLOCK_CUBE_RED"), std::string::npos) << errors[0];
    // Not even the folder may exist, so the clash has to be found before the first file is
    // written.
    EXPECT_FALSE(fs::exists(dir / "out"));
}

// PLATE is already in INGAME_1. The same name in GUI_1 is no clash, because names need to be
// unique just within one family of atlases.
TEST_F(PictureCompilerTest, SameNameInDifferentFamiliesIsAllowed) {
    json doc = recipe();
    doc["atlases"]["GUI_1"] = {{"folder", "textures/{scale}/gui_mob"}};
    doc["pictures"].push_back(
        {{"name", "PLATE"}, {"source", "svg/solid.svg"}, {"size", {16, 16}}, {"atlas", "GUI_1"}});
    std::vector<std::string> errors;
    EXPECT_TRUE(run(doc, dir / "out", errors, "SD")) << (errors.empty() ? "" : errors[0]);
    EXPECT_TRUE(fs::exists(dir / "out/assets/textures/SD/gui_mob/GUI_1_SD.xml"));
}

// Each case adds one faulty picture to an otherwise good recipe and expects the run to fail with a
// fitting message.
TEST_F(PictureCompilerTest, BadRecipesAreRefusedWithAReason) {
    struct Case {
        const char* what;
        json picture;
        const char* expect;
    };
    // The nested braces build JSON: a list of pairs that begin with a string becomes an object,
    // while {8, 8} becomes an array. In the "escaping value" case the quote would end the
    // attribute that {{BODY}} fills and let the rest in as markup, so the value is refused. The
    // stone without parameters leaves its placeholders open, which is an error and not an empty
    // fill.
    std::vector<Case> cases = {
        {"unknown atlas",
         {{"name", "A"}, {"source", "svg/solid.svg"}, {"size", {8, 8}}, {"atlas", "GUI_9"}},
         "unknown atlas"},
        {"missing source",
         {{"name", "A"}, {"source", "svg/none.svg"}, {"size", {8, 8}}, {"atlas", "INGAME_1"}},
         "cannot read"},
        {"unfilled placeholder",
         {{"name", "A"}, {"source", "svg/stone.svg"}, {"size", {8, 8}}, {"atlas", "INGAME_1"}},
         "no value"},
        {"escaping value",
         {{"name", "A"},
          {"source", "svg/stone.svg"},
          {"size", {8, 8}},
          {"atlas", "INGAME_1"},
          {"params", {{"BODY", "red\"/><script/>"}, {"X", 1}}}},
         "break"},
        {"outside the art folder",
         {{"name", "A"}, {"source", "../x.svg"}, {"size", {8, 8}}, {"atlas", "INGAME_1"}},
         "inside"},
        {"no size", {{"name", "A"}, {"source", "svg/solid.svg"}, {"atlas", "INGAME_1"}}, "size"},
        {"path in the name",
         {{"name", "A/B"}, {"source", "svg/solid.svg"}, {"size", {8, 8}}, {"atlas", "INGAME_1"}},
         "bad name"},
        {"space at the edge",
         {{"name", "A "}, {"source", "svg/solid.svg"}, {"size", {8, 8}}, {"atlas", "INGAME_1"}},
         "bad name"},
        {"double space",
         {{"name", "A  B"}, {"source", "svg/solid.svg"}, {"size", {8, 8}}, {"atlas", "INGAME_1"}},
         "bad name"},
        {"file outside the tree",
         {{"name", "A"}, {"source", "svg/solid.svg"}, {"size", {8, 8}}, {"file", "../a.jpg"}},
         "inside the asset tree"},
        {"absolute file",
         {{"name", "A"}, {"source", "svg/solid.svg"}, {"size", {8, 8}}, {"file", "/tmp/a.jpg"}},
         "inside the asset tree"},
        {"file not a JPEG",
         {{"name", "A"}, {"source", "svg/solid.svg"}, {"size", {8, 8}}, {"file", "posts/a.png"}},
         ".jpg"},
        {"goes nowhere", {{"name", "A"}, {"source", "svg/solid.svg"}, {"size", {8, 8}}}, "goes nowhere"},
        {"one file twice",
         {{"name", "PLATE_TWO"}, {"source", "svg/solid.svg"}, {"size", {8, 8}}, {"file", "posts/plate.jpg"}},
         "written by two pictures"},
    };
    for (const auto& c : cases) {
        json doc = recipe();
        // Gives PLATE a file as well, so that the "one file twice" case has something to collide
        // with. The other cases are not affected by it.
        doc["pictures"][0]["file"] = "posts/plate.jpg";
        doc["pictures"].push_back(c.picture);
        std::vector<std::string> errors;
        EXPECT_FALSE(run(doc, dir / "out", errors, "SD")) << c.what;
        ASSERT_FALSE(errors.empty()) << c.what;
        // Looks at the first error alone, so the expected reason must be the one reported first.
        EXPECT_NE(errors[0].find(c.expect), std::string::npos) << c.what << ": " << errors[0];
    }
    // Checked once after the loop: none of the refused runs may have written anything.
    EXPECT_FALSE(fs::exists(dir / "out"));
}

// Wall-post pictures leave the game as JPEG files: one at the design size, whatever the scales,
// borders kept, and opaque (transparent parts are laid on white).
TEST_F(PictureCompilerTest, APictureOfItsOwnIsOneJpegAtItsDesignSize) {
    json doc = recipe();
    // Has a "file" and no atlas, which is enough for a picture to have somewhere to go.
    doc["pictures"].push_back({{"name", "POST_STONE"},
                               {"source", "svg/stone.svg"},
                               {"size", {40, 30}},
                               {"file", "posts/stone.jpg"},
                               {"params", {{"BODY", "#2F7FD0"}, {"X", 20}}}});
    std::vector<std::string> errors;
    // Runs with the default three scales, yet the result is expected as one file at 40 by 30.
    ASSERT_TRUE(run(doc, dir / "out", errors)) << (errors.empty() ? "" : errors[0]);
    const fs::path jpeg = dir / "out/assets/posts/stone.jpg";
    ASSERT_TRUE(fs::exists(jpeg));
    // A JPEG begins with the marker FF D8, and the next marker starts with FF. The length is given
    // so that the string is built from exactly three bytes.
    EXPECT_EQ(readAll(jpeg).substr(0, 3), std::string("\xFF\xD8\xFF", 3)) << "a JPEG stream";
    auto pixels = vexel::ImageDecoder::decodeFile(jpeg);
    ASSERT_TRUE(pixels);
    EXPECT_EQ(pixels->width, 40);
    EXPECT_EQ(pixels->height, 30);
    const uint8_t* corner = pixels->at(0, 0);  // outside the stone: white, not black
    const uint8_t* middle = pixels->at(20, 14);
    // An average above 240 per channel instead of exactly 255, since JPEG compression is lossy.
    EXPECT_GT(corner[0] + corner[1] + corner[2], 3 * 240);
    // This is the stone's centre, half way down the gradient. White and #2F7FD0 mix to about 151
    // red and 231 blue there, a gap near 80, so 40 leaves room for compression.
    EXPECT_GT(middle[2], middle[0] + 40) << "the stone's blue";
    std::string image;
    auto regions = atlas(dir / "out/assets/textures/SD/ingame/INGAME_1_SD.xml", image);
    EXPECT_TRUE(std::none_of(regions.begin(), regions.end(), [](const AtlasEntry& e) {
        return e.name == "POST_STONE";
    })) << "a picture of its own goes into no atlas";
}

TEST(ArtRecipe, AtlasNamesFollowTheLookupRules) {
    // A name, whether the atlas carries a scale suffix, and whether the pair is accepted.
    struct Case {
        const char* name;
        bool suffix;
        bool ok;
    };
    // Numbered atlases need the suffix and bird atlases must go without it, so GUI_1 and
    // BIRD_SMALL_OWL each appear once with the wrong setting. The lowest number depends on the
    // family: MAPCROSS_0 is accepted, GUI_0 and ANIMALS__0 are not. Leading zeros, a missing
    // number and unknown names such as ICONS_1 or BIRD_SMALL_DODO are refused.
    for (const auto& c : std::vector<Case>{{"GUI_1", true, true},
                                           {"INGAME_12", true, true},
                                           {"LEVEL_3", true, true},
                                           {"MAPCROSS_0", true, true},
                                           {"ANIMALS_2", true, true},
                                           {"ANIMALS__1", true, true},
                                           {"ANIMALS__0", true, false},
                                           {"BIRD_SMALL_OWL", false, true},
                                           {"GUI_0", true, false},
                                           {"GUI_01", true, false},
                                           {"GUI_", true, false},
                                           {"GUI_1", false, false},
                                           {"BIRD_SMALL_OWL", true, false},
                                           {"BIRD_SMALL_DODO", false, false},
                                           {"ICONS_1", true, false}}) {
        std::string error;
        EXPECT_EQ(ArtRecipe::checkAtlasName({c.name, "textures/{scale}/x", c.suffix, 1024}, error), c.ok)
            << c.name << (c.suffix ? " with" : " without") << " suffix: " << error;
    }
}

TEST(ArtRecipe, RecipesOfTheWrongShapeAreRefusedNotThrown) {
    // Valid JSON with the wrong type in one place: an object where a list belongs, numbers where
    // objects belong, and a list at the top. Reading these unchecked would make the JSON library
    // throw, which would fail the test.
    for (const char* text : {R"({"pictures": {"A": 1}})", R"({"families": [{"source": "a.svg", "size": [8, 8],
                              "atlas": "GUI_1", "variants": {"A": 5}}]})",
                             R"({"atlases": {"GUI_1": 3}})", R"([1, 2])"}) {
        ArtRecipe r;
        std::vector<std::string> errors;
        EXPECT_FALSE(r.add(json::parse(text), "bad.json", errors)) << text;
        EXPECT_FALSE(errors.empty()) << text;
    }
}

}  // namespace

namespace {

TEST(AtlasXmlTest, WritesOneDeclarationThenTheAtlasRoot) {
    // Built by hand without trimming: the trim rectangle covers the full 40 by 20 picture, and the
    // region sits at 2, 3 on its page.
    PackedRegion region;
    region.name = "BUTTON_OK";
    region.rect = {2, 3, 40, 20};
    region.trim = {0, 0, 40, 20};
    region.fullWidth = 40;
    region.fullHeight = 20;
    std::string text = AtlasXml::write("GUI_1_SD.png", {region});
    const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    // The declaration must be the very first text of the file, so it is looked for at position 0.
    ASSERT_EQ(text.rfind(declaration, 0), 0u) << text;
    // Searches on from the end of the first declaration; a second one would make the XML
    // malformed.
    EXPECT_EQ(text.find("<?xml", declaration.size()), std::string::npos) << text;
    std::string imagePath;
    // Reading the text back shows that writer and reader agree on the page name and the region.
    auto entries = AtlasXml::read(text, imagePath);
    ASSERT_TRUE(entries);
    EXPECT_EQ(imagePath, "GUI_1_SD.png");
    ASSERT_EQ(entries->size(), 1u);
    EXPECT_EQ((*entries)[0].name, "BUTTON_OK");
}

}  // namespace
