// Pictures from content packs and the network: PNG, JPEG and GIF.

#include <string>

#include "fuzz/entries/FuzzEntries.h"
#include "fuzz/entries/FuzzSupport.h"
#include "vexel/textures/ImageDecoder.h"

namespace nestora::fuzz {

namespace {
// Largest width or height a decoded picture may have; a picture of exactly this side still passes.
constexpr int kMaxSide = 16384;
// Re-encoding is checked on small pictures only, to keep each run short.
constexpr long kRoundTripPixels = 64 * 64;
}  // namespace

int fuzzImage(const std::uint8_t* data, std::size_t size) {
    const auto pixels = vexel::ImageDecoder::decode(data, size, "fuzz");
    if (!pixels) return 0;
    check(pixels->width > 0 && pixels->height > 0, "a decoded picture has no pixels");
    check(pixels->width <= kMaxSide && pixels->height <= kMaxSide,
          "a decoded picture of " + std::to_string(pixels->width) + " x " + std::to_string(pixels->height) +
              " is beyond the size guard");
    // Four bytes per pixel. The cast comes first so that the whole product is computed in size_t
    // and not in int.
    check(pixels->rgba.size() == static_cast<std::size_t>(pixels->width) * pixels->height * 4,
          "the pixel buffer does not match the picture size");
    // The limit is 4096 pixels in total, not per side: 64 x 64 is still re-encoded, while 65 x 64
    // (4160) stops here.
    if (static_cast<long>(pixels->width) * pixels->height > kRoundTripPixels) return 0;
    const auto png = vexel::ImageDecoder::encodePng(*pixels);
    check(png.has_value(), "a decoded picture cannot be written as PNG");
    // An installed failure handler may return, so the missing PNG has to be caught here before it
    // is dereferenced.
    if (!png) return 0;
    const auto again = vexel::ImageDecoder::decode(*png, "fuzz png");
    // PNG is lossless, so the pixels are compared exactly, without a tolerance.
    check(again && again->width == pixels->width && again->height == pixels->height &&
              again->rgba == pixels->rgba,
          "a decoded picture changed through PNG");
    return 0;
}

}  // namespace nestora::fuzz
