#pragma once
#include <cstdint>
#include <vector>

#include "tools/picture-compiler/lib/Image.h"

namespace nestora::art {

/// JPEG encoding for pictures that leave the game (wall-post pictures on the networks' pages).
/// The picture is laid on white first, since JPEG has no transparency; the same picture always
/// gives the same bytes.
class JpegFile {
public:
    static constexpr int kQuality = 90;
    static std::vector<uint8_t> encode(const Image& image, int quality = kQuality);
};

}  // namespace nestora::art
