/*
 * Encodes RGBA pictures as PNG with its own chunk and filter code on top of zlib, and decodes them
 * through stb_image. Each row is filtered against the unfiltered row above it, all rows are
 * deflated as one stream, and that stream becomes a single IDAT chunk.
 */
#include "tools/picture-compiler/lib/PngFile.h"

#include "tools/picture-compiler/lib/FileText.h"

#include <zlib.h>

#include <cstdlib>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

namespace nestora::art {
namespace {

// PNG stores numbers with the highest byte first: 258 becomes 0, 0, 1, 2.
void putU32(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v >> 24));
    out.push_back(static_cast<uint8_t>(v >> 16));
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

void putChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    putU32(out, static_cast<uint32_t>(data.size()));
    // The length counts the data alone but the CRC covers type and data, so its start is marked
    // after the length.
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
    putU32(out, static_cast<uint32_t>(crc));
}

// Picks whichever of left, above and upper left is nearest to a + b - c. With a=10, b=20, c=12
// that sum is 18, the distances are 8, 2 and 6, and 20 wins. The tie order a, b, c must match the
// decoder's.
uint8_t paeth(int a, int b, int c) {
    int p = a + b - c;
    int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return static_cast<uint8_t>(a);
    return static_cast<uint8_t>(pb <= pc ? b : c);
}

// Filters one row with each of the five PNG filters and keeps the one with the smallest
// sum of absolute values: a fixed rule, so the output depends on the pixels alone.
void filterRow(const uint8_t* row, const uint8_t* prev, size_t n, std::vector<uint8_t>& out) {
    std::vector<uint8_t> best, trial(n);
    unsigned long bestScore = ~0UL;
    for (uint8_t type = 0; type < 5; ++type) {
        unsigned long score = 0;
        for (size_t i = 0; i < n; ++i) {
            // The left neighbour is 4 bytes back, the same channel of the previous pixel.
            // Neighbours outside the picture count as zero.
            int a = i >= 4 ? row[i - 4] : 0, b = prev ? prev[i] : 0, c = (prev && i >= 4) ? prev[i - 4] : 0;
            int pred = 0;
            switch (type) {
                case 1:
                    pred = a;
                    break;
                case 2:
                    pred = b;
                    break;
                case 3:
                    pred = (a + b) / 2;
                    break;
                case 4:
                    pred = paeth(a, b, c);
                    break;
                default:
                    break;
            }
            trial[i] = static_cast<uint8_t>(row[i] - pred);
            // The difference wraps modulo 256 and is scored as a signed byte, so 250 counts as 6.
            score += static_cast<unsigned long>(std::abs(static_cast<int8_t>(trial[i])));
        }
        // The strict comparison settles ties for the lower filter number, which keeps the output
        // repeatable.
        if (score < bestScore) {
            bestScore = score;
            best.assign(1, type);
            best.insert(best.end(), trial.begin(), trial.end());
        }
    }
    out.insert(out.end(), best.begin(), best.end());
}

}  // namespace

std::vector<uint8_t> PngFile::encode(const Image& image) {
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> ihdr;
    putU32(ihdr, static_cast<uint32_t>(image.width()));
    putU32(ihdr, static_cast<uint32_t>(image.height()));
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, no interlace
    putChunk(out, "IHDR", ihdr);

    size_t stride = static_cast<size_t>(image.width()) * 4;
    std::vector<uint8_t> raw;
    raw.reserve((stride + 1) * image.height());
    for (int y = 0; y < image.height(); ++y)
        filterRow(image.pixel(0, y), y > 0 ? image.pixel(0, y - 1) : nullptr, stride, raw);
    // compressBound gives the worst case; compress2 then sets size to the bytes used, and the
    // buffer is cut to that.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(size);
    compress2(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 6);
    packed.resize(size);
    putChunk(out, "IDAT", packed);
    putChunk(out, "IEND", {});
    return out;
}

bool PngFile::write(const std::string& path, const Image& image) {
    auto bytes = encode(image);
    return FileText::write(path, std::string(bytes.begin(), bytes.end()));
}

std::optional<Image> PngFile::read(const std::string& path) {
    int w = 0, h = 0, n = 0;
    // Asking for 4 channels makes stb_image expand grey or RGB files to RGBA, whatever n reports.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) return std::nullopt;
    Image img(w, h);
    std::copy(data, data + static_cast<size_t>(w) * h * 4, img.bytes().begin());
    stbi_image_free(data);
    return img;
}

}  // namespace nestora::art
