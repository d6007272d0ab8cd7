/*
 * Runs the contact sheet tool over small picture folders built on disk. The tests write PNG pages
 * and atlas XML into a temporary folder, let collect read them back and check the returned items
 * and the error list; layout then turns such items into one sheet. Two further tests cover the
 * folders picked for a group name and the UTF-8 decoding.
 */
#include "tools/contact-sheet/lib/ContactSheet.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/TempDir.h"
#include "tools/picture-compiler/lib/AtlasPacker.h"
#include "tools/picture-compiler/lib/AtlasXml.h"
#include "tools/picture-compiler/lib/PngFile.h"

namespace {

using namespace nestora::art;

TEST(ContactSheet, ShowsAtlasRegionsAtTheirUntrimmedSizeAndSinglePictures) {
    nestora::test::TempDir dir;
    Image a(30, 20), b(10, 40);
    // A_PIC has paint only in a 4 x 4 square at (5, 5), so the packed region is much smaller than
    // 30 x 20 and collect must restore both the size and the offset.
    a.fill({5, 5, 4, 4}, 0xFF0000FF);
    b.fill({0, 0, 10, 40}, 0x00FF00FF);
    auto page = AtlasPacker::pack({AtlasPacker::trimmed("A_PIC", a), AtlasPacker::trimmed("B_PIC", b)}, 256);
    ASSERT_TRUE(page);
    ASSERT_TRUE(PngFile::write((dir / "GUI_1_SD.png").string(), page->image));
    // The stream is a temporary that closes at the end of this statement, so the XML is complete
    // on disk before collect reads it.
    std::ofstream(dir / "GUI_1_SD.xml") << AtlasXml::write("GUI_1_SD.png", page->regions);
    ASSERT_TRUE(PngFile::write((dir / "TITLE.png").string(), Image(12, 12)));

    std::vector<std::string> errors;
    auto items = ContactSheet::collect({dir.path().string()}, errors);
    EXPECT_TRUE(errors.empty());
    ASSERT_EQ(items.size(), 3u) << "the atlas page itself is not listed as a picture";
    EXPECT_EQ(items[0].name, "A_PIC");
    EXPECT_EQ(items[0].image.width(), 30);
    EXPECT_EQ(items[0].image.height(), 20);
    EXPECT_EQ(items[0].image.pixel(5, 5)[0], 0xFF) << "the trimmed region is back in its place";
    EXPECT_EQ(items[0].image.pixel(0, 0)[3], 0);
    EXPECT_EQ(items[1].name, "B_PIC");
    EXPECT_EQ(items[2].name, "TITLE");

    Image sheet = ContactSheet::layout(items, 64, 2);
    EXPECT_GT(sheet.width(), 2 * 64);
    EXPECT_GT(sheet.height(), 20 + 40);
}

TEST(ContactSheet, ReportsRegionsOutsideTheirPage) {
    nestora::test::TempDir dir;
    ASSERT_TRUE(PngFile::write((dir / "X.png").string(), Image(8, 8)));
    // The region starts at 4 and is 8 wide, so it ends at 12 on a page of 8. It must be left out
    // of the items and reported by name.
    std::ofstream(dir / "X.xml")
        << R"(<TextureAtlas imagePath="X.png"><SubTexture name="OUT" x="4" y="4" width="8" height="8"/></TextureAtlas>)";
    std::vector<std::string> errors;
    auto items = ContactSheet::collect({dir.path().string()}, errors);
    EXPECT_TRUE(items.empty());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("OUT"), std::string::npos);
}

TEST(ContactSheet, GroupFoldersFollowTheAssetLayoutAtOneScale) {
    nestora::test::TempDir dir;
    // gui_mob exists at both scales, so a lookup that ignored the scale would find an extra folder
    // for startup.
    for (const char* f : {"textures/SD/gui_mob", "textures/HD/gui_mob", "font/SD", "textures/SD/ingame",
                          "textures/SD/map/locations/location_3"})
        std::filesystem::create_directories(dir / f);
    auto startup = ContactSheet::groupFolders("startup", "SD", dir.path().string());
    ASSERT_EQ(startup.size(), 2u);
    EXPECT_EQ(startup[0], (dir / "textures/SD/gui_mob").string());
    EXPECT_EQ(startup[1], (dir / "font/SD").string());
    EXPECT_EQ(ContactSheet::groupFolders("ingame", "SD", dir.path().string()).size(), 1u);
    EXPECT_EQ(ContactSheet::groupFolders("location_3", "SD", dir.path().string()).size(), 1u);
    EXPECT_TRUE(ContactSheet::groupFolders("location_x", "SD", dir.path().string()).empty());
    EXPECT_TRUE(ContactSheet::groupFolders("nothing", "SD", dir.path().string()).empty());
}

TEST(ContactSheet, DecodesUtf8AndReplacesBrokenBytes) {
    EXPECT_EQ(ContactSheet::decodeUtf8("Aя€"), (std::vector<uint32_t>{'A', 0x044F, 0x20AC}));
    // 0xD1 opens a two-byte sequence whose second byte is absent here; it yields one replacement
    // character.
    EXPECT_EQ(ContactSheet::decodeUtf8("\xD1"), (std::vector<uint32_t>{0xFFFD}));
    // The literal is split because a hex escape swallows the hex digits after it, and B is one.
    EXPECT_EQ(ContactSheet::decodeUtf8("\xFF"
                                       "B"),
              (std::vector<uint32_t>{0xFFFD, 'B'}));
}

}  // namespace
