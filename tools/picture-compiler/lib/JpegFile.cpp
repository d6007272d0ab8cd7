/*
 * Flattens a straight-alpha picture onto white, then has stb_image_write compress it, gathering
 * the encoder's output in memory through a callback. An empty result stands for an empty picture
 * or a failed encode.
 */
#include "tools/picture-compiler/lib/JpegFile.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace nestora::art {
namespace {

void append(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

std::vector<uint8_t> JpegFile::encode(const Image& image, int quality) {
    std::vector<uint8_t> rgb(static_cast<size_t>(image.width()) * image.height() * 3);
    const auto& rgba = image.bytes();
    for (size_t i = 0, o = 0; i < rgba.size(); i += 4, o += 3) {
        const int a = rgba[i + 3];
        // Blend with white, rounded: black at alpha 128 gives (0 + 255 * 127 + 127) / 255 = 127.
        for (int c = 0; c < 3; ++c)
            rgb[o + c] = static_cast<uint8_t>((rgba[i + c] * a + 255 * (255 - a) + 127) / 255);
    }
    std::vector<uint8_t> out;
    if (image.empty() ||
        !stbi_write_jpg_to_func(append, &out, image.width(), image.height(), 3, rgb.data(), quality))
        out.clear();
    return out;
}

}  // namespace nestora::art
