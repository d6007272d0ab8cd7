/*
 * Keeps pixels in a shared TextureSource and lets Texture objects show rectangles of it. Regions
 * are stored in source pixels and sizes are answered in points, so scale is applied in fromRegion
 * and divided out in the size getters. A source may drop its pixels and get them back through
 * reload, which runs the restore step.
 */
#include "vexel/textures/Texture.h"

#include <atomic>

#include "vexel/runtime/LogSink.h"
#include "vexel/textures/ImageDecoder.h"

namespace vexel {

namespace {
// Ids start at 1, and the atomic counter keeps them distinct across threads.
uint64_t nextSourceId() {
    static std::atomic<uint64_t> counter{0};
    return ++counter;
}
}  // namespace

// The sizes are read from pixels_, which is declared before them and so already filled.
TextureSource::TextureSource(PixelBuffer pixels, std::string name)
    : name_(std::move(name)),
      pixels_(std::move(pixels)),
      width_(pixels_.width),
      height_(pixels_.height),
      id_(nextSourceId()) {}

void TextureSource::setPixels(PixelBuffer pixels) {
    pixels_ = std::move(pixels);
    width_ = pixels_.width;
    height_ = pixels_.height;
    ++version_;
}

// Size and version stay as they were; reload checks the rebuilt pixels against that size.
bool TextureSource::releasePixels() {
    if (!restore) return false;
    pixels_ = PixelBuffer{};  // frees the memory, where clear() would keep it
    return true;
}

std::shared_ptr<Texture> Texture::fromPixels(PixelBuffer pixels, std::string name, double scale) {
    Rect region{0, 0, static_cast<double>(pixels.width), static_cast<double>(pixels.height)};
    auto source = std::make_shared<TextureSource>(std::move(pixels), std::move(name));
    return std::make_shared<Texture>(std::move(source), region, std::nullopt, false, scale);
}

bool TextureSource::reload() {
    if (!restore) {
        logLine("Texture restoration failed: no restore step for " + name_);
        return false;
    }
    PixelBuffer fresh = restore();
    if (fresh.empty()) {
        logLine("Texture restoration failed: " + name_ + " could not be rebuilt");
        return false;
    }
    // Textures hold regions in source pixels, so another size would make them show the wrong area.
    if (fresh.width != width_ || fresh.height != height_) {
        logLine("Texture restoration failed: " + name_ + " changed its size");
        return false;
    }
    setPixels(std::move(fresh));
    return true;
}

std::shared_ptr<Texture> Texture::fromFile(const std::filesystem::path& path, std::string name, double scale,
                                           std::string* error) {
    auto pixels = ImageDecoder::decodeFile(path, error);
    if (!pixels) return nullptr;
    auto texture = fromPixels(std::move(*pixels), std::move(name), scale);
    // Captures the path by value and not the source, which would then own itself and never be
    // freed. A failed decode becomes an empty buffer, which reload rejects.
    texture->source()->restore = [path]() { return ImageDecoder::decodeFile(path).value_or(PixelBuffer{}); };
    return texture;
}

std::shared_ptr<Texture> Texture::fromRegion(const std::shared_ptr<Texture>& parent, Rect region,
                                             std::optional<Rect> frame, bool rotated) {
    const double s = parent->scale();
    // With scale 2 and a parent region starting at x 100, a region at x 10 of width 30 becomes x
    // 120, width 60.
    Rect inSource{parent->region().x + region.x * s, parent->region().y + region.y * s, region.width * s,
                  region.height * s};
    return std::make_shared<Texture>(parent->source(), inSource, frame, rotated, s);
}

Texture::Texture(std::shared_ptr<TextureSource> source, Rect region, std::optional<Rect> frame, bool rotated,
                 double scale)
    : source_(std::move(source)),
      region_(region),
      frame_(frame),
      rotated_(rotated),
      scale_(scale > 0 ? scale : 1.0) {}

// A rotated region is stored with its sides swapped: 40 by 100 pixels at scale 2 answers width 50
// and height 20.
double Texture::regionWidth() const {
    return (rotated_ ? region_.height : region_.width) / scale_;
}
double Texture::regionHeight() const {
    return (rotated_ ? region_.width : region_.height) / scale_;
}
double Texture::width() const {
    return frame_ ? frame_->width : regionWidth();
}
double Texture::height() const {
    return frame_ ? frame_->height : regionHeight();
}

}  // namespace vexel
