#pragma once
// Turning picture files into pixels and pixels back into PNG files.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "vexel/textures/Texture.h"

namespace vexel {

/// Decodes PNG, JPEG and GIF pictures into straight-alpha RGBA pixels and writes PNGs.
/// Every failure is logged and reported as an empty result with a message; bad bytes never crash.
class ImageDecoder {
public:
    /// Decodes a picture held in memory; `what` names it in the log line.
    static std::optional<PixelBuffer> decode(const std::vector<uint8_t>& bytes,
                                             const std::string& what = "bytes", std::string* error = nullptr);
    static std::optional<PixelBuffer> decode(const uint8_t* data, size_t size,
                                             const std::string& what = "bytes", std::string* error = nullptr);
    /// Reads and decodes a picture file.
    static std::optional<PixelBuffer> decodeFile(const std::filesystem::path& path,
                                                 std::string* error = nullptr);

    /// The PNG bytes of the pixels (empty result on failure).
    static std::optional<std::vector<uint8_t>> encodePng(const PixelBuffer& pixels,
                                                         std::string* error = nullptr);
    /// The JPEG bytes of the pixels at a quality of 0 to 100 (empty result on failure).
    static std::optional<std::vector<uint8_t>> encodeJpeg(const PixelBuffer& pixels, int quality,
                                                          std::string* error = nullptr);
    /// Writes the pixels as a PNG file; false (logged) on failure.
    static bool savePng(const PixelBuffer& pixels, const std::filesystem::path& path,
                        std::string* error = nullptr);
};

}  // namespace vexel
