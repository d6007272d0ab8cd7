/*
 * Checks the atlas packer, and the trimming and colour bleeding of pictures, on small pictures
 * drawn in memory. The packing test gives each source its own pixel pattern, cuts every region
 * back out of the page and compares the bytes, so a wrong position, a mixed-up name or a changed
 * pixel shows. The other tests use pictures small enough to work out the expected rectangles and
 * colours by hand.
 */
#include "tools/picture-compiler/lib/AtlasPacker.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using nestora::art::AtlasPacker;
using nestora::art::Image;
using nestora::art::PackInput;
using nestora::art::PixelRect;

// A picture whose every pixel is distinct, so a misplaced copy shows.
Image patterned(int w, int h, int seed) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = img.pixel(x, y);
            // Red depends on the column and green on the row. The factors 7 and 13 are odd, so the
            // values repeat only after 256 steps, more than any side used here. Blue tells the
            // seeds apart.
            p[0] = static_cast<uint8_t>(x * 7 + seed);
            p[1] = static_cast<uint8_t>(y * 13 + seed * 3);
            p[2] = static_cast<uint8_t>(seed * 29);
            p[3] = 255;
        }
    return img;
}

// True when the rectangles are closer than `gap` on both axes at once. With a gap of 2 and `a`
// spanning x 0 to 9, a `b` in the same rows starting at x 11 is too close, and one at x 12 is not.
bool overlapsWithGap(const PixelRect& a, const PixelRect& b, int gap) {
    return a.x < b.x + b.width + gap && b.x < a.x + a.width + gap && a.y < b.y + b.height + gap &&
           b.y < a.y + a.height + gap;
}

TEST(AtlasPacker, PlacesEveryPictureInsideThePageApartAndUnchanged) {
    std::vector<PackInput> inputs;
    std::vector<Image> sources;
    for (int i = 0; i < 40; ++i) {
        // Gives a fixed mix of sizes, the same in every run: widths within 5 to 94, heights within
        // 3 to 72. Picture 1 is 42 x 56.
        int w = 5 + (i * 37) % 90, h = 3 + (i * 53) % 70;
        sources.push_back(patterned(w, h, i));
        inputs.push_back({"P" + std::to_string(100 + i), sources.back(), {0, 0, w, h}, w, h});
    }
    auto page = AtlasPacker::pack(inputs, 2048);
    ASSERT_TRUE(page);
    int w = page->image.width(), h = page->image.height();
    // A power of two shares no bit with the number below it: 1024 & 1023 is 0, while 1000 & 999 is
    // 992.
    EXPECT_EQ(w & (w - 1), 0) << "page width is a power of two";
    EXPECT_EQ(h & (h - 1), 0) << "page height is a power of two";
    ASSERT_EQ(page->regions.size(), inputs.size());
    for (size_t i = 0; i < page->regions.size(); ++i) {
        const auto& r = page->regions[i].rect;
        EXPECT_GE(r.x, 0);
        EXPECT_GE(r.y, 0);
        EXPECT_LE(r.x + r.width, w);
        EXPECT_LE(r.y + r.height, h);
        for (size_t j = i + 1; j < page->regions.size(); ++j)
            EXPECT_FALSE(overlapsWithGap(r, page->regions[j].rect, AtlasPacker::kPadding))
                << page->regions[i].name << " and " << page->regions[j].name
                << " are closer than the padding";
        // The regions may come back in any order, so the source is found by name: "P107" gives
        // index 7.
        int index = std::stoi(page->regions[i].name.substr(1)) - 100;
        Image placed = page->image.crop(r);
        EXPECT_EQ(placed.bytes(), sources[static_cast<size_t>(index)].bytes()) << page->regions[i].name;
    }
}

TEST(AtlasPacker, RefusesPicturesThatCannotFitThePageLimit) {
    // The same picture is tried against two limits, so the refusal is shown to come from the limit
    // and not from the input.
    Image big = patterned(300, 300, 1);
    std::vector<PackInput> inputs = {{"BIG", big, {0, 0, 300, 300}, 300, 300}};
    EXPECT_FALSE(AtlasPacker::pack(inputs, 256));
    EXPECT_TRUE(AtlasPacker::pack(inputs, 512));
}

TEST(AtlasPacker, TrimsTransparentBordersAndKeepsTheirPlace) {
    Image full(20, 10);
    // The first block covers x 3 to 7 and y 2 to 5, the second the single pixel (12, 7). Together
    // they span x 3 to 12 and y 2 to 7, hence the trim of 10 x 6 at (3, 2). The second is only
    // half opaque and must still count as visible.
    full.fill({3, 2, 5, 4}, 0xFF0000FF);
    full.fill({12, 7, 1, 1}, 0x00FF0080);
    auto in = AtlasPacker::trimmed("T", full);
    EXPECT_EQ(in.trim, (PixelRect{3, 2, 10, 6}));
    EXPECT_EQ(in.fullWidth, 20);
    EXPECT_EQ(in.fullHeight, 10);
    EXPECT_EQ(in.pixels.width(), 10);
    // Pixel (12, 7) of the full picture lands at (12 - 3, 7 - 2) = (9, 5), the last one of the
    // trimmed picture; its green byte shows that the content moved along with the rectangle.
    EXPECT_EQ(in.pixels.pixel(9, 5)[1], 0xFF);

    auto clear = AtlasPacker::trimmed("C", Image(8, 8));
    EXPECT_EQ(clear.pixels.width(), 1) << "a fully clear picture keeps one clear pixel";
    EXPECT_EQ(clear.fullWidth, 8);
}

TEST(Image, BleedColoursClearPixelsNearVisibleOnesAndKeepsThemClear) {
    Image img(6, 1);
    // One visible pixel at the left end with a depth of 2: pixels 1 and 2 take its colour but keep
    // alpha 0, and pixel 3 stays as it was.
    img.fill({0, 0, 1, 1}, 0xC08040FF);
    img.bleedIntoClear(2);
    EXPECT_EQ(img.pixel(0, 0)[3], 255);
    for (int x : {1, 2}) {
        EXPECT_EQ(img.pixel(x, 0)[0], 0xC0) << x;
        EXPECT_EQ(img.pixel(x, 0)[2], 0x40) << x;
        EXPECT_EQ(img.pixel(x, 0)[3], 0) << x;
    }
    EXPECT_EQ(img.pixel(3, 0)[0], 0) << "only two pixels deep";
}

}  // namespace
