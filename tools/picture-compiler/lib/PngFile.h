#pragma once
#include <optional>
#include <string>
#include <vector>

#include "tools/picture-compiler/lib/Image.h"

namespace nestora::art {

/// PNG encoding and decoding for the content tools. Encoding is byte-for-byte reproducible:
/// fixed filter choice and compression level, no time or text chunks.
class PngFile {
public:
    static std::vector<uint8_t> encode(const Image& image);
    static bool write(const std::string& path, const Image& image);
    /// Decodes a PNG file into straight-alpha RGBA; nothing when the file is unreadable.
    static std::optional<Image> read(const std::string& path);
};

}  // namespace nestora::art
