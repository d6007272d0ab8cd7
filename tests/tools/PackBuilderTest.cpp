/*
 * Builds a small asset tree on disk, runs PackBuilder::build over it and opens the zips and the
 * manifest it leaves. The checks follow an asset from its folder to its group, its scale and its
 * pack, and on to the file list that a device of one scale would download. Other tests ask for
 * identical bytes from identical trees and for a refusal when a file belongs to no group.
 * AssetGroups, which tells a file's scale from its path, is also tested on its own.
 */
#include "tools/pack-builder/AssetGroups.h"
#include "tools/pack-builder/PackBuilder.h"

#include "tests/support/FileBytes.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <unzip.h>

#include <map>

namespace nestora::content {
namespace {

namespace fs = std::filesystem;
using nestora::test::readAll;
using nestora::test::writeAll;
using nlohmann::json;

// Entry name -> bytes, in archive order.
std::vector<std::pair<std::string, std::string>> unzipAll(const fs::path& zip) {
    std::vector<std::pair<std::string, std::string>> out;
    unzFile uf = unzOpen64(zip.string().c_str());
    EXPECT_NE(uf, nullptr) << zip;
    // EXPECT_NE above reports but does not return, so a null handle has to be caught here before
    // minizip is asked to walk it.
    if (!uf) return out;
    // The step past the last entry returns a code other than UNZ_OK and ends the loop; so does a
    // read error.
    for (int rc = unzGoToFirstFile(uf); rc == UNZ_OK; rc = unzGoToNextFile(uf)) {
        char name[512];
        unz_file_info64 info;
        unzGetCurrentFileInfo64(uf, &info, name, sizeof name, nullptr, 0, nullptr, 0);
        // Sized from the entry's header, so that one read call takes the whole content. Empty
        // entries skip the read.
        std::string data(info.uncompressed_size, '\0');
        unzOpenCurrentFile(uf);
        if (!data.empty()) unzReadCurrentFile(uf, data.data(), static_cast<unsigned>(data.size()));
        unzCloseCurrentFile(uf);
        out.emplace_back(name, data);
    }
    unzClose(uf);
    return out;
}

// A tree with one example for each way a file can be grouped or scaled. GUI_1 tells its scale by
// suffix, INGAME_1 and the fonts by folder, and the owl and FONTS_MOB.json have none. Several
// checks depend on exact names, sizes and contents, such as the two bytes of prices.json.
void fillTree(const fs::path& a) {
    writeAll(a / "data/figures/money.json", R"([{"for":"thnx","price":5}])");
    writeAll(a / "data/figures/prices.json", "{}");
    writeAll(a / "data/levels/location_2/location-2-level-1.json", "{}");
    writeAll(a / "textures/gui_mob/GUI_1_SD.png", "sd-picture");
    // Gives the name lists something to find: GUI_BUSTER0001 ends in digits and so also stands for
    // a clip, TITLE is just a picture.
    writeAll(
        a / "textures/gui_mob/GUI_1_SD.xml",
        R"(<TextureAtlas imagePath="GUI_1_SD.png"><SubTexture name="GUI_BUSTER0001"/><SubTexture name="TITLE"/></TextureAtlas>)");
    writeAll(a / "textures/gui_mob/GUI_1_HD.png", "hd-picture");
    writeAll(a / "textures/pets/BIRD_SMALL_OWL.png", "bird");
    writeAll(a / "textures/HD/ingame/INGAME_1.png", "hd in a scale folder");
    writeAll(a / "music/pop.mp3", "ID3");
    writeAll(a / "font/SD/blockheavy.xml", "<font/>");
    writeAll(a / "font/HD/blockheavy.xml", "<font/>");
    writeAll(a / "font/FONTS_MOB.json", "{}");
    writeAll(a / "localization/ru.xml",
             R"(<LocalizationText localization_name="ru"><TEXT_A>а</TEXT_A></LocalizationText>)");
    writeAll(a / "anim_mob/gui/MENU_V.json", "{}");
    // Lies in no group, yet the builds on this tree expect no error: hidden folders are passed
    // over, not refused.
    writeAll(a / ".hidden/skip.json", "{}");
}

TEST(PackBuilder, PacksEachGroupFolderWhereTheUpdateUnpacksIt) {
    test::TempDir dir;
    fillTree(dir / "assets");
    auto result = PackBuilder::build(dir / "assets", dir / "packs", 7);
    ASSERT_TRUE(result.errors.empty()) << result.errors.front();
    const auto& m = result.manifest;
    EXPECT_EQ(m["contentVersion"], 7);

    std::map<std::string, json> packs;
    // Indexed by path so that the checks do not depend on the order of the packs in the manifest.
    for (const auto& p : m["packs"]) packs[p["path"].get<std::string>()] = p;
    for (const char* path :
         {"data/figures/figures.zip", "data/levels/location_2/location_2.zip",
          "textures/SD/gui_mob/gui_mob.zip", "textures/HD/gui_mob/gui_mob.zip", "textures/pets/pets.zip",
          "textures/HD/ingame/ingame.zip", "font/SD/font.zip", "font/HD/font.zip", "music/music.zip",
          "localization/localization.zip", "anim_mob/gui/gui.zip"})
        EXPECT_TRUE(packs.count(path) && fs::exists(dir / "packs" / path)) << path;
    // A texture folder's pack holds the files of its scale and those of every scale; no
    // pack of a scale that a folder has no file for but a scaled one.
    EXPECT_EQ(packs.count("textures/MD/gui_mob/gui_mob.zip"), 0u);
    // The only file of "ingame" is for HD, so no SD pack may appear.
    EXPECT_EQ(packs.count("textures/SD/ingame/ingame.zip"), 0u);
    EXPECT_EQ(packs["data/levels/location_2/location_2.zip"]["group"], "location_2");

    auto sd = unzipAll(dir / "packs/textures/SD/gui_mob/gui_mob.zip");
    // Two files, not four: the HD page of the same folder must stay out. The size is asserted
    // because the next lines index the list.
    ASSERT_EQ(sd.size(), 2u);
    EXPECT_EQ(sd[0].first, "GUI_1_SD.png");
    EXPECT_EQ(sd[0].second, "sd-picture");
    EXPECT_EQ(sd[1].first, "GUI_1_SD.xml");
    auto hd = unzipAll(dir / "packs/textures/HD/ingame/ingame.zip");
    ASSERT_EQ(hd.size(), 1u);
    EXPECT_EQ(hd[0].first, "INGAME_1.png");  // the scale folder is not part of the entry
    // The font pack of a scale joins the files of its own folder with those lying directly in
    // "font".
    auto fonts = unzipAll(dir / "packs/font/HD/font.zip");
    ASSERT_EQ(fonts.size(), 2u);
    EXPECT_EQ(fonts[0].first, "FONTS_MOB.json");  // of every scale
    EXPECT_EQ(fonts[1].first, "blockheavy.xml");
    auto data = unzipAll(dir / "packs/data/figures/figures.zip");
    ASSERT_EQ(data.size(), 2u);
    EXPECT_EQ(data[0].first, "money.json");

    // Per scale, the file-list reply names what a device of that scale downloads.
    std::vector<std::string> md;
    // Keys of the file list begin with the content version, here the 7 passed to build. rfind with
    // position 0 is a test for the start of the string.
    for (const auto& [key, path] : m["fileList"]["MD"].items()) {
        EXPECT_EQ(key.rfind("7_", 0), 0u) << key;
        md.push_back(path.get<std::string>());
    }
    // Files without a scale are due on each device, so the MD list has the pets and the music.
    // Packs of another scale must not show up, even where MD has no pack of its own, as with
    // gui_mob.
    EXPECT_NE(std::find(md.begin(), md.end(), "textures/pets/pets.zip"), md.end());
    EXPECT_EQ(std::find(md.begin(), md.end(), "font/SD/font.zip"), md.end());
    EXPECT_EQ(std::find(md.begin(), md.end(), "textures/SD/gui_mob/gui_mob.zip"), md.end());
    EXPECT_NE(std::find(md.begin(), md.end(), "music/music.zip"), md.end());

    // The same digest is expected for files[1] below, because prices.json holds just these two
    // bytes.
    EXPECT_EQ(PackBuilder::md5({'{', '}'}), "99914b932bd37a50b983c5e7c90ae93b");
    EXPECT_EQ(packs["data/figures/figures.zip"]["files"][1]["path"], "data/figures/prices.json");
    EXPECT_EQ(packs["data/figures/figures.zip"]["files"][1]["size"], 2);
    EXPECT_EQ(packs["data/figures/figures.zip"]["files"][1]["md5"],
              "99914b932bd37a50b983c5e7c90ae93b");  // md5("{}")
    EXPECT_EQ(m["names"]["pictures"], nlohmann::ordered_json::parse(R"(["GUI_BUSTER0001","TITLE"])"));
    // A clip is named by its frames without the trailing digits: GUI_BUSTER0001 gives GUI_BUSTER.
    EXPECT_EQ(m["names"]["clips"], nlohmann::ordered_json::parse(R"(["GUI_BUSTER"])"));
    EXPECT_EQ(m["names"]["texts"], nlohmann::ordered_json::parse(R"(["TEXT_A"])"));
    EXPECT_EQ(m["names"]["sounds"], nlohmann::ordered_json::parse(R"(["pop"])"));
    EXPECT_EQ(m["names"]["layouts"], nlohmann::ordered_json::parse(R"(["MENU_V"])"));
    // Data names come from JSON files in several folders, even FONTS_MOB from "font"; MENU_V is
    // missing here because it counts as a layout.
    EXPECT_EQ(m["names"]["data"],
              nlohmann::ordered_json::parse(R"(["FONTS_MOB","location-2-level-1","money","prices"])"));
    // Both sides are parsed into plain json, which sorts its keys, so the comparison is about
    // content and not about the order of members.
    EXPECT_EQ(json::parse(readAll(dir / "packs/manifest.json")), json::parse(m.dump()));
}

TEST(PackBuilder, SameTreeGivesTheSameBytes) {
    test::TempDir dir;
    fillTree(dir / "assets");
    // Both builds use content version 3. The version is part of the manifest, which is compared
    // too, so different numbers would make the files differ.
    ASSERT_TRUE(PackBuilder::build(dir / "assets", dir / "one", 3).errors.empty());
    // Time stamps of the sources must not reach the packs.
    fs::last_write_time(dir / "assets/music/pop.mp3",
                        fs::file_time_type::clock::now() - std::chrono::hours(50));
    ASSERT_TRUE(PackBuilder::build(dir / "assets", dir / "two", 3).errors.empty());
    size_t compared = 0;
    for (const auto& e : fs::recursive_directory_iterator(dir / "one")) {
        if (!e.is_regular_file()) continue;
        auto rel = fs::relative(e.path(), dir / "one");
        EXPECT_EQ(readAll(e.path()), readAll(dir / "two" / rel)) << rel;
        ++compared;
    }
    // Without a count the loop would also pass on an empty output folder.
    EXPECT_GT(compared, 5u);
}

TEST(PackBuilder, RefusesFilesNoGroupLoads) {
    test::TempDir dir;
    fillTree(dir / "assets");
    writeAll(dir / "assets/misc/notes.json", "{}");
    // A top folder that is known does not suffice: a file directly in "data", outside its group
    // folders, is refused just like one in the unknown "misc".
    writeAll(dir / "assets/data/stray.json", "{}");
    auto result = PackBuilder::build(dir / "assets", dir / "packs", 1);
    ASSERT_EQ(result.errors.size(), 2u);
    // Errors come in path order, data before misc, and each file gets its own instead of the build
    // stopping at the first.
    EXPECT_NE(result.errors[0].find("data/stray.json: lies in no folder"), std::string::npos)
        << result.errors[0];
    EXPECT_NE(result.errors[1].find("misc/notes.json: lies in no folder"), std::string::npos)
        << result.errors[1];
    // A refused build must leave no manifest behind.
    EXPECT_FALSE(fs::exists(dir / "packs/manifest.json"));
}

// The scale comes from a folder or from the end of the file name. Only the folder is taken out of
// the plain path: textures/SD/gui_mob/GUI_1.png loses "SD", while GUI_1_HD.png keeps its suffix.
// Lower-case "_hd" is no scale, and the result is then an empty string.
TEST(AssetGroups, ScalesOfTextureFiles) {
    struct Case {
        const char* path;
        const char* scale;
        const char* plain;
    };
    const Case cases[] = {
        {"textures/gui_mob/GUI_1_HD.png", "HD", "textures/gui_mob/GUI_1_HD.png"},
        {"textures/gui_mob/GUI_1_SD.xml", "SD", "textures/gui_mob/GUI_1_SD.xml"},
        {"textures/SD/gui_mob/GUI_1.png", "SD", "textures/gui_mob/GUI_1.png"},
        {"textures/pets/BIRD_SMALL_OWL.png", "", "textures/pets/BIRD_SMALL_OWL.png"},
        {"textures/gui_mob/HD", "", "textures/gui_mob/HD"},  // a file itself named HD keeps its name
        {"textures/gui_mob/X_hd.png", "", "textures/gui_mob/X_hd.png"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AssetGroups::scaleOf(c.path), c.scale) << c.path;
        EXPECT_EQ(AssetGroups::withoutScaleFolder(c.path), c.plain) << c.path;
    }
}

}  // namespace
}  // namespace nestora::content
