/*
 * Checks ImageDecoder in both directions: pictures made in memory are encoded, decoded and
 * compared, and damaged or forged input has to be refused with a message. PNG must return
 * identical bytes, while JPEG is compared within a tolerance because it is lossy. The forged cases
 * change only the declared dimensions of otherwise valid data, which shows that the size limit
 * acts on what a header claims. Expected failures come back as an empty optional plus an error
 * text, and several tests look for the words "too large" to tell a size refusal from any other.
 */
#include "vexel/textures/ImageDecoder.h"

#include <gtest/gtest.h>

#include <SDL_image.h>

#include <fstream>

#include "tests/support/TempDir.h"

namespace {

using vexel::ImageDecoder;
using vexel::PixelBuffer;

// Every pixel different, with partial alpha, so a channel swap or premultiplication shows.
PixelBuffer gradient(int w, int h) {
    PixelBuffer p(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t* px = p.at(x, y);
            px[0] = static_cast<uint8_t>(x * 37);
            px[1] = static_cast<uint8_t>(y * 53);
            px[2] = static_cast<uint8_t>(200 - x * 11);
            // The casts wrap modulo 256. In the 7 x 5 picture the last pixel gets 6 * 30 + 4 * 20
            // = 260, stored as 4, so the alpha does not simply rise across the picture.
            px[3] = static_cast<uint8_t>(x * 30 + y * 20);
        }
    }
    return p;
}

TEST(ImageDecoder, PngRoundTripKeepsEveryPixel) {
    PixelBuffer original = gradient(7, 5);
    auto png = ImageDecoder::encodePng(original);
    ASSERT_TRUE(png.has_value());
    auto decoded = ImageDecoder::decode(*png);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->width, 7);
    EXPECT_EQ(decoded->height, 5);
    // Pixel (0, 0) has alpha 0 but blue 200, so equality also requires that the colour of fully
    // transparent pixels survives.
    EXPECT_EQ(decoded->rgba, original.rgba);
}

TEST(ImageDecoder, JpegKeepsTheSizeAndRoughlyTheColoursAndALowerQualityIsSmaller) {
    PixelBuffer flat(32, 24);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 32; ++x) {
            uint8_t* px = flat.at(x, y);
            px[0] = 200, px[1] = 40, px[2] = 90, px[3] = 255;
        }
    // The size comparison uses the varied picture, since a flat one compresses to little at any
    // quality and would hardly show the difference.
    auto fine = ImageDecoder::encodeJpeg(gradient(64, 64), 95);
    auto coarse = ImageDecoder::encodeJpeg(gradient(64, 64), 50);
    ASSERT_TRUE(fine && coarse);
    EXPECT_LT(coarse->size(), fine->size());
    auto jpeg = ImageDecoder::encodeJpeg(flat, 50);
    ASSERT_TRUE(jpeg.has_value());
    auto decoded = ImageDecoder::decode(*jpeg);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->width, 32);
    EXPECT_EQ(decoded->height, 24);
    const uint8_t* centre = decoded->at(16, 12);
    // JPEG changes values slightly even in a flat area, hence the tolerance of 8 per channel.
    EXPECT_NEAR(centre[0], 200, 8);
    EXPECT_NEAR(centre[1], 40, 8);
    EXPECT_NEAR(centre[2], 90, 8);
    // An empty buffer has nothing to encode and gives no value rather than an empty file.
    EXPECT_FALSE(ImageDecoder::encodeJpeg(PixelBuffer(), 50).has_value());
}

TEST(ImageDecoder, SavedFileDecodesToTheSamePixels) {
    nestora::test::TempDir dir;
    PixelBuffer original = gradient(3, 4);
    // Goes through the file functions, so writing and reading on disk are covered as well as the
    // coding itself.
    ASSERT_TRUE(ImageDecoder::savePng(original, dir / "shot.png"));
    auto decoded = ImageDecoder::decodeFile(dir / "shot.png");
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->rgba, original.rgba);
}

TEST(ImageDecoder, RefusesGarbageTruncatedAndMissingInput) {
    auto png = ImageDecoder::encodePng(gradient(16, 16));
    ASSERT_TRUE(png.has_value());
    // Half the file keeps the signature and header but loses the end, so the decoder starts on a
    // valid picture and runs out of data.
    std::vector<uint8_t> truncated(png->begin(), png->begin() + static_cast<long>(png->size() / 2));
    // The PNG signature is exactly 8 bytes long, so this input is recognised as PNG but holds no
    // chunk.
    std::vector<uint8_t> headerOnly(png->begin(), png->begin() + 8);
    std::vector<uint8_t> garbage = {'h', 'e', 'l', 'l', 'o', 0, 1, 2, 3, 4, 5, 6, 7, 8};
    std::vector<uint8_t> bmp = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0};
    std::vector<uint8_t> empty;
    // The error string is new on each turn; a message left by an earlier case cannot satisfy the
    // check.
    for (const auto* bytes : {&truncated, &headerOnly, &garbage, &bmp, &empty}) {
        std::string error;
        EXPECT_FALSE(ImageDecoder::decode(*bytes, "case", &error).has_value());
        EXPECT_FALSE(error.empty());
    }
    std::string error;
    EXPECT_FALSE(ImageDecoder::decodeFile("/nonexistent/x.png", &error).has_value());
    EXPECT_NE(error.find("x.png"), std::string::npos);
}

TEST(ImageDecoder, RefusesAHeaderThatClaimsAHugePicture) {
    // The width follows the 8-byte signature, the 4-byte chunk length and the 4-byte chunk type,
    // so it starts at byte 16, highest byte first: 0x000F4240 = 1,000,000.
    auto png = ImageDecoder::encodePng(gradient(2, 2));
    ASSERT_TRUE(png.has_value());
    // Width field of the IHDR chunk set to 1,000,000.
    (*png)[16] = 0x00;
    (*png)[17] = 0x0F;
    (*png)[18] = 0x42;
    (*png)[19] = 0x40;
    std::string error;
    EXPECT_FALSE(ImageDecoder::decode(*png, "huge", &error).has_value());
    // The chunk's checksum is not updated after the change, so this wording also requires the size
    // to be judged before a checksum error can end the decoding.
    EXPECT_NE(error.find("too large"), std::string::npos);
}

TEST(ImageDecoder, RefusesAGifWhoseImageIsLargerThanItsScreen) {
    // A 2x2 screen, stray bytes the decoder skips, a graphic control block, then an image of
    // 24576 x 2 on it.
    const std::vector<uint8_t> gif = {'G',  'I', 'F', '8', '9', 'a', 2,    0,    2, 0,    0x80, 0,
                                      0,    255, 0,   0,   0,   0,   255,  0,    0, 0x28, 0x21, 0xF9,
                                      4,    0,   0,   0,   0,   0,   0x2C, 0,    0, 0,    0,    0x00,
                                      0x60, 2,   0,   0,   2,   2,   0x44, 0x01, 0, 0x3B};
    // The screen size alone is harmless. The refusal has to come from the size of the image placed
    // on it, so a check that reads only the screen would not be enough.
    std::string error;
    EXPECT_FALSE(ImageDecoder::decode(gif, "wide gif", &error).has_value());
    EXPECT_NE(error.find("too large"), std::string::npos);
}

TEST(ImageDecoder, ReadsAJpegAndSurvivesACutOrForgedOne) {
    nestora::test::TempDir dir;
    // A flat orange picture survives the lossy coding nearly unchanged.
    PixelBuffer orange(16, 16);
    for (size_t i = 0; i < orange.rgba.size(); i += 4) {
        orange.rgba[i] = 255, orange.rgba[i + 1] = 102, orange.rgba[i + 2] = 0, orange.rgba[i + 3] = 255;
    }
    // The surface borrows the pixels instead of copying them, so orange must outlive it, and
    // freeing the surface leaves the buffer alone. The pitch of 64 is 16 pixels of 4 bytes.
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(orange.rgba.data(), 16, 16, 32, 64, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    const auto path = dir / "pic.jpg";
    // SDL_image writes this file, so the decoder is tested on a JPEG that did not come from
    // ImageDecoder's own encoder.
    ASSERT_EQ(IMG_SaveJPG(s, path.string().c_str(), 95), 0) << IMG_GetError();
    SDL_FreeSurface(s);
    auto decoded = ImageDecoder::decodeFile(path);
    ASSERT_TRUE(decoded.has_value());
    ASSERT_EQ(decoded->width, 16);
    const uint8_t* px = decoded->at(8, 8);
    EXPECT_NEAR(px[0], 255, 6);
    EXPECT_NEAR(px[1], 102, 6);
    EXPECT_NEAR(px[2], 0, 6);
    // JPEG stores no alpha, so decoded pixels must come out opaque.
    EXPECT_EQ(px[3], 255);

    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() / 3));
    (void)ImageDecoder::decode(cut, "cut jpeg");  // may decode partly or be refused; must not crash

    // Set the declared frame size to 60000 x 60000.
    bool forged = false;
    // Looks for the frame header, marked FF C0 for baseline or FF C2 for progressive JPEG,
    // starting after the 2-byte start marker. The bound on i + 9 keeps the writes up to i + 8
    // inside the vector.
    for (size_t i = 2; i + 9 < bytes.size(); ++i) {
        if (bytes[i] == 0xFF && (bytes[i + 1] == 0xC0 || bytes[i + 1] == 0xC2)) {
            // After the marker come 2 bytes of length and 1 of precision, then height at i + 5 and
            // width at i + 7, highest byte first: 0xEA60 = 60000.
            bytes[i + 5] = bytes[i + 7] = 0xEA;
            bytes[i + 6] = bytes[i + 8] = 0x60;
            forged = true;
            break;
        }
    }
    // If no frame header were found, the bytes would be unchanged and the refusal below would be
    // testing an ordinary picture.
    ASSERT_TRUE(forged);
    std::string error;
    // At 4 bytes a pixel the claimed frame would need 60000 * 60000 * 4 = 14.4 billion bytes, so
    // it has to be refused by its declared size.
    EXPECT_FALSE(ImageDecoder::decode(bytes, "forged jpeg", &error).has_value());
    EXPECT_NE(error.find("too large"), std::string::npos);
}

TEST(ImageDecoder, ReadsAGif) {
    // A 2x1 GIF: palette red, blue.
    const std::vector<uint8_t> gif = {'G',  'I', 'F',  '8',  '9', 'a',  2, 0, 1, 0,
                                      0x80, 0,   0,                      // screen 2x1, global palette of 2
                                      0xFF, 0,   0,    0,    0,   0xFF,  // red, blue
                                      0x2C, 0,   0,    0,    0,   2,    0, 1, 0, 0,  // image descriptor
                                      2,    2,   0x44, 0x0A, 0,  // LZW min code 2, data: clear,0,1,end
                                      0x3B};
    auto decoded = ImageDecoder::decode(gif, "gif");
    ASSERT_TRUE(decoded.has_value());
    ASSERT_EQ(decoded->width, 2);
    // One red and one blue pixel show both the order of the pixels and that red and blue are not
    // swapped.
    EXPECT_EQ(decoded->at(0, 0)[0], 255);
    EXPECT_EQ(decoded->at(0, 0)[2], 0);
    EXPECT_EQ(decoded->at(1, 0)[0], 0);
    EXPECT_EQ(decoded->at(1, 0)[2], 255);
    // A palette entry has only red, green and blue, so the decoder has to supply full alpha
    // itself.
    EXPECT_EQ(decoded->at(1, 0)[3], 255);
}

}  // namespace
