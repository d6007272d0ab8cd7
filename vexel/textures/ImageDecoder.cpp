/*
 * Decodes PNG, JPEG and GIF bytes to RGBA pixels and encodes pixels back to PNG or JPEG. On the
 * way in, the size declared in the header is checked before a decoder runs; GIFs then go to
 * stb_image and the rest through SDL_image and a conversion to RGBA. On the way out, an SDL_image
 * saver writes into a memory stream that grows as needed, and savePng puts the finished bytes in a
 * file. Failures are logged and passed to the caller's error string by fail.
 */
#include "vexel/textures/ImageDecoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "vexel/assets/FileBytes.h"
#include "vexel/runtime/LogSink.h"

// GIFs are read with stb_image, whose reader refuses an image that leaves its screen and a
// screen beyond the size limit before it allocates; SDL_image's allocates for whatever image
// descriptor it comes across.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_GIF
#define STBI_NO_STDIO
// Has to be defined before stb_image.h is included, and equals kMaxSide below; change the two
// together.
#define STBI_MAX_DIMENSIONS 16384
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wshadow"
#endif
#include <stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace vexel {

namespace {

// Pictures larger than this on a side are refused before decoding, so a forged header
// cannot ask for gigabytes.
constexpr uint32_t kMaxSide = 16384;

// Always returns false, so a function with a bool result can report and leave in one statement, as
// savePng does.
bool fail(std::string* error, const std::string& message) {
    logLine("[ImageDecoder] " + message);
    if (error) *error = message;
    return false;
}

uint32_t bigEndian32(const uint8_t* p) {
    // Each byte is widened to unsigned before the shift; as a plain int, a top byte of 0x80 or
    // more would be shifted into the sign bit.
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

uint32_t bigEndian16(const uint8_t* p) {
    return (uint32_t(p[0]) << 8) | uint32_t(p[1]);
}

// Walks the JPEG markers up to the frame header and checks the size it declares.
bool jpegTooLarge(const uint8_t* data, size_t size) {
    // Starts behind the two-byte start marker. The loop needs 9 bytes at i because a frame header
    // holds its height at i + 5 and its width at i + 7, each two bytes long.
    size_t i = 2;
    while (i + 9 <= size) {
        if (data[i] != 0xFF) return false;  // not a marker: let the decoder judge
        const uint8_t marker = data[i + 1];
        // A marker may be preceded by any number of 0xFF fill bytes, so the walk moves one byte
        // and looks again.
        if (marker == 0xFF) {
            ++i;
            continue;
        }
        // Codes 0xC0 to 0xCF are frame headers except 0xC4 (Huffman tables), 0xC8 (reserved) and
        // 0xCC (arithmetic coding settings), whose bytes must not be read as a picture size.
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) return bigEndian16(data + i + 5) > kMaxSide || bigEndian16(data + i + 7) > kMaxSide;
        // These markers stand alone with no length field, so only the marker's two bytes are
        // skipped.
        if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
            i += 2;
            continue;
        }
        // The stored length counts its own two bytes but not the marker: a length of 16 moves the
        // walk on by 18. Even a length of 0 moves it by 2, so the loop ends.
        i += 2 + bigEndian16(data + i + 2);
    }
    return false;
}

// Checks the screen size and the size of the first image of a GIF: the decoder allocates for
// the image, which may be larger than the screen it claims to sit on.
bool gifTooLarge(const uint8_t* data, size_t size) {
    // Bytes 6 to 9 are read without a check here; declaredSizeTooLarge calls this only with at
    // least 10 bytes.
    const uint32_t screenW = data[6] | (uint32_t(data[7]) << 8), screenH = data[8] | (uint32_t(data[9]) << 8);
    if (screenW > kMaxSide || screenH > kMaxSide) return true;
    // Blocks begin after the 6-byte signature and the 7-byte screen descriptor, and after the
    // global colour table if the top bit of byte 10 announces one. The table has 2 << n entries of
    // three bytes, with n the low three bits: n = 7 gives 256 entries, 768 bytes, and a start at
    // 781.
    size_t i = 13;
    if (size > 10 && (data[10] & 0x80)) i += 3u * (2u << (data[10] & 7));
    while (i < size) {
        if (data[i] == 0x2C) {  // image descriptor: left, top, width, height (little-endian)
            // A descriptor cut off by the end of the data declares no full size, so the decision
            // is left to the decoder.
            if (i + 9 > size) return false;
            const uint32_t w = data[i + 5] | (uint32_t(data[i + 6]) << 8),
                           h = data[i + 7] | (uint32_t(data[i + 8]) << 8);
            return w > kMaxSide || h > kMaxSide;
        }
        if (data[i] == 0x3B) return false;  // trailer: no image
        if (data[i] != 0x21) {
            ++i;  // the decoder skips stray bytes between blocks, so the walk does too
            continue;
        }
        // A sub-block is a length byte and that many data bytes, so a step of 1 + length reaches
        // the next one. A length of 0 ends the chain, and the increment after the loop steps over
        // it.
        i += 2;  // introducer and label, then sub-blocks
        while (i < size && data[i] != 0) i += 1u + data[i];
        ++i;
    }
    return false;
}

// Reads the declared size from the header, so the decoder never allocates for a forged one.
bool declaredSizeTooLarge(const uint8_t* data, size_t size) {
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // A PNG's first chunk follows the 8-byte signature: 4 bytes of length, 4 of type, then the
    // width at 16 and the height at 20, hence the minimum of 24 bytes. A side of exactly 16384
    // passes, 16385 does not.
    if (size >= 24 && std::memcmp(data, kPng, 8) == 0) {
        return bigEndian32(data + 16) > kMaxSide || bigEndian32(data + 20) > kMaxSide;
    }
    if (size >= 10 && std::memcmp(data, "GIF", 3) == 0) return gifTooLarge(data, size);
    if (size >= 4 && data[0] == 0xFF && data[1] == 0xD8) return jpegTooLarge(data, size);
    // Data of another format, or too short for its header, is not called too large here; the later
    // format check or the decoder refuses it.
    return false;
}

// Expects a surface with four bytes per pixel that the caller has locked if it needs locking. The
// source steps by pitch and the target by the bare row, which drops any padding.
PixelBuffer copyRgba(const SDL_Surface* surface) {
    PixelBuffer out(surface->w, surface->h);
    const auto* src = static_cast<const uint8_t*>(surface->pixels);
    const size_t row = static_cast<size_t>(surface->w) * 4;
    for (int y = 0; y < surface->h; ++y) {
        std::memcpy(out.rgba.data() + row * static_cast<size_t>(y),
                    src + static_cast<size_t>(surface->pitch) * y, row);
    }
    return out;
}

// An SDL stream that appends to a growing byte vector (SDL's memory streams have a fixed size).
struct GrowingBuffer {
    std::vector<uint8_t> bytes;
    size_t pos = 0;
};

GrowingBuffer* bufferOf(SDL_RWops* ctx) {
    // The pointer is set by encodeWith to a buffer on its own stack, so the stream must not be
    // used after that function returns.
    return static_cast<GrowingBuffer*>(ctx->hidden.unknown.data1);
}

Sint64 growSize(SDL_RWops* ctx) {
    return static_cast<Sint64>(bufferOf(ctx)->bytes.size());
}

// A position before the start is refused and leaves pos as it was. One past the end is accepted:
// reads there return 0, and a write fills the gap with zeros through resize.
Sint64 growSeek(SDL_RWops* ctx, Sint64 offset, int whence) {
    GrowingBuffer* b = bufferOf(ctx);
    Sint64 base = whence == RW_SEEK_SET   ? 0
                  : whence == RW_SEEK_CUR ? static_cast<Sint64>(b->pos)
                                          : static_cast<Sint64>(b->bytes.size());
    Sint64 to = base + offset;
    if (to < 0) return -1;
    b->pos = static_cast<size_t>(to);
    return to;
}

size_t growRead(SDL_RWops* ctx, void* ptr, size_t size, size_t count) {
    GrowingBuffer* b = bufferOf(ctx);
    if (size == 0 || b->pos >= b->bytes.size()) return 0;
    // Only whole items are handed out: with 10 bytes left and items of 4, two items are copied and
    // pos moves by 8.
    size_t n = std::min(count, (b->bytes.size() - b->pos) / size);
    std::memcpy(ptr, b->bytes.data() + b->pos, n * size);
    b->pos += n * size;
    return n;
}

size_t growWrite(SDL_RWops* ctx, const void* ptr, size_t size, size_t count) {
    GrowingBuffer* b = bufferOf(ctx);
    size_t n = size * count;
    // Grows only when the write passes the end, so a write after seeking back replaces bytes and
    // keeps what follows. With 100 bytes held and pos at 98, writing 4 makes the size 102.
    if (b->bytes.size() < b->pos + n) b->bytes.resize(b->pos + n);
    std::memcpy(b->bytes.data() + b->pos, ptr, n);
    b->pos += n;
    return count;
}

int growClose(SDL_RWops* ctx) {
    // Frees the stream object alone; the bytes belong to encodeWith, which returns them after the
    // stream is closed.
    SDL_FreeRW(ctx);
    return 0;
}

// The first frame of a GIF as straight-alpha RGBA.
std::optional<PixelBuffer> decodeGif(const uint8_t* data, size_t size, const std::string& what,
                                     std::string* error) {
    int w = 0, h = 0, channels = 0;
    // The final 4 asks for RGBA whatever the file holds, while channels receives the file's own
    // count and is not used further. The cast to int holds because decode has already refused
    // sizes above INT32_MAX.
    stbi_uc* pixels = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &channels, 4);
    if (pixels == nullptr) {
        fail(error, "cannot decode " + what + ": " + stbi_failure_reason());
        return std::nullopt;
    }
    PixelBuffer out(w, h);
    std::memcpy(out.rgba.data(), pixels, out.rgba.size());
    stbi_image_free(pixels);
    return out;
}

}  // namespace

std::optional<PixelBuffer> ImageDecoder::decode(const std::vector<uint8_t>& bytes, const std::string& what,
                                                std::string* error) {
    return decode(bytes.data(), bytes.size(), what, error);
}

std::optional<PixelBuffer> ImageDecoder::decode(const uint8_t* data, size_t size, const std::string& what,
                                                std::string* error) {
    // Also covers the vector overload, where an empty vector may give a null pointer.
    if (data == nullptr || size == 0) {
        fail(error, "empty picture: " + what);
        return std::nullopt;
    }
    // The decoders take the length as an int, so larger input is refused before any cast. This
    // test comes first because the declared size has to be known before anything is allocated for
    // pixels.
    if (size > static_cast<size_t>(INT32_MAX) || declaredSizeTooLarge(data, size)) {
        fail(error, "picture too large: " + what);
        return std::nullopt;
    }
    if (size >= 3 && std::memcmp(data, "GIF", 3) == 0) return decodeGif(data, size, what, error);
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (rw == nullptr) {
        fail(error, "cannot read " + what + ": " + SDL_GetError());
        return std::nullopt;
    }
    if (!IMG_isPNG(rw) && !IMG_isJPG(rw) && !IMG_isGIF(rw)) {
        SDL_RWclose(rw);
        fail(error, "not a PNG, JPEG or GIF picture: " + what);
        return std::nullopt;
    }
    // The 1 makes SDL_image close the stream, on failure too, so it must not be closed again here;
    // the branch above returns before this call and closes it itself.
    SDL_Surface* loaded = IMG_Load_RW(rw, 1);
    if (loaded == nullptr) {
        fail(error, "cannot decode " + what + ": " + IMG_GetError());
        return std::nullopt;
    }
    // RGBA32 means the bytes lie in the order R, G, B, A on any platform, which is the layout
    // copyRgba copies. The result is a separate surface, so the loaded one can be freed before the
    // check.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) {
        fail(error, "cannot convert " + what + ": " + SDL_GetError());
        return std::nullopt;
    }
    bool locked = SDL_MUSTLOCK(rgba) ? SDL_LockSurface(rgba) == 0 : true;
    // Stays empty when locking fails, and both paths run on to the one place that frees the
    // surface.
    std::optional<PixelBuffer> out;
    if (locked) {
        out = copyRgba(rgba);
        if (SDL_MUSTLOCK(rgba)) SDL_UnlockSurface(rgba);
    } else {
        fail(error, "cannot lock " + what + ": " + SDL_GetError());
    }
    SDL_FreeSurface(rgba);
    return out;
}

std::optional<PixelBuffer> ImageDecoder::decodeFile(const std::filesystem::path& path, std::string* error) {
    std::string readError;
    auto bytes = readFileBytes(path, &readError);
    if (!bytes) {
        fail(error, readError);
        return std::nullopt;
    }
    return decode(*bytes, path.string(), error);
}

namespace {

// Writes the pixels through one of SDL_image's savers into memory.
template <class Saver>
std::optional<std::vector<uint8_t>> encodeWith(const PixelBuffer& pixels, const char* format, Saver save,
                                               std::string* error) {
    // The surface below uses the pixel memory in place, so a buffer shorter than width * height *
    // 4 would make the saver read past its end.
    if (pixels.empty() || pixels.rgba.size() != static_cast<size_t>(pixels.width) * pixels.height * 4) {
        fail(error, "cannot write an empty or malformed picture");
        return std::nullopt;
    }
    // SDL wants a mutable pointer but only reads the pixels here.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(pixels.rgba.data()), pixels.width,
                                           pixels.height, 32, pixels.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        fail(error, std::string("cannot wrap pixels: ") + SDL_GetError());
        return std::nullopt;
    }
    GrowingBuffer buffer;
    SDL_RWops* rw = SDL_AllocRW();
    if (rw == nullptr) {
        SDL_FreeSurface(surface);
        fail(error, std::string("cannot open a stream: ") + SDL_GetError());
        return std::nullopt;
    }
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->size = growSize;
    rw->seek = growSeek;
    rw->read = growRead;
    rw->write = growWrite;
    rw->close = growClose;
    rw->hidden.unknown.data1 = &buffer;
    // Both savers are told to close the stream, which ends in growClose, so the stream is not
    // closed or freed here. The buffer is declared in this function and outlives that call.
    int rc = save(surface, rw);
    SDL_FreeSurface(surface);
    if (rc != 0) {
        fail(error, std::string("cannot encode ") + format + ": " + IMG_GetError());
        return std::nullopt;
    }
    // Moves the encoded bytes into the result instead of copying them.
    return std::move(buffer.bytes);
}

}  // namespace

std::optional<std::vector<uint8_t>> ImageDecoder::encodePng(const PixelBuffer& pixels, std::string* error) {
    return encodeWith(
        pixels, "PNG", [](SDL_Surface* surface, SDL_RWops* rw) { return IMG_SavePNG_RW(surface, rw, 1); },
        error);
}

std::optional<std::vector<uint8_t>> ImageDecoder::encodeJpeg(const PixelBuffer& pixels, int quality,
                                                             std::string* error) {
    return encodeWith(
        pixels, "JPEG",
        [quality](SDL_Surface* surface, SDL_RWops* rw) { return IMG_SaveJPG_RW(surface, rw, 1, quality); },
        error);
}

bool ImageDecoder::savePng(const PixelBuffer& pixels, const std::filesystem::path& path, std::string* error) {
    // The picture is encoded in full before the file is opened, so a failed encode leaves an
    // existing file as it was.
    auto bytes = encodePng(pixels, error);
    if (!bytes) return false;
    std::FILE* f = std::fopen(path.string().c_str(), "wb");
    if (f == nullptr) return fail(error, "cannot write " + path.string());
    bool ok = std::fwrite(bytes->data(), 1, bytes->size(), f) == bytes->size();
    // fclose stands first in the expression so that it runs even after a short write. Its result
    // counts because buffered bytes may reach the disk only at closing, and a full disk can show
    // up there.
    ok = (std::fclose(f) == 0) && ok;
    if (!ok) return fail(error, "cannot write " + path.string());
    return true;
}

}  // namespace vexel
