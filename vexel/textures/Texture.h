#pragma once
// Pictures in memory and the textures that show them (a whole picture, an atlas region, a
// render target). The renderer keeps the GPU copy of a source; a source can always rebuild
// its pixels, so a lost GPU context is restored from it.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vexel/geom/Geometry.h"

namespace vexel {

/// RGBA pixels, 8 bits per channel, straight (not premultiplied) alpha, rows top to bottom.
struct PixelBuffer {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes

    PixelBuffer() = default;
    PixelBuffer(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0) {}
    bool empty() const { return width <= 0 || height <= 0; }
    uint8_t* at(int x, int y) { return rgba.data() + (static_cast<size_t>(y) * width + x) * 4; }
    const uint8_t* at(int x, int y) const { return rgba.data() + (static_cast<size_t>(y) * width + x) * 4; }
};

/// The pixels behind one or more textures. The renderer uploads them and re-uploads when
/// version() changes; `restore` rebuilds the pixels after a lost context (when set).
class TextureSource {
public:
    TextureSource(PixelBuffer pixels, std::string name);

    const std::string& name() const { return name_; }
    /// The size of the pixels, also while they are released.
    int width() const { return width_; }
    int height() const { return height_; }
    /// The pixels; empty once released (restore() brings them back).
    const PixelBuffer& pixels() const { return pixels_; }
    /// Replaces the pixels (the renderer re-uploads on its next use).
    void setPixels(PixelBuffer pixels);
    /// Frees the pixels of a source that can rebuild them (`restore` set) once the renderer holds
    /// its copy: a decoded atlas then lives once, not in memory and again in the driver. Keeps
    /// them, and answers false, when there is no restore step.
    bool releasePixels();
    uint64_t version() const { return version_; }
    /// A process-wide unique id, stable for the life of the source (batching key).
    uint64_t id() const { return id_; }
    /// Rebuilds the pixels through `restore` after a lost context; false (logged) when there is
    /// no restore step or it fails or yields another size (the old pixels then stay).
    bool reload();

    bool smoothing = true;
    std::function<PixelBuffer()> restore;

    /// Renderer-owned upload of these pixels and the version it holds.
    mutable std::shared_ptr<void> gpuHandle;
    mutable uint64_t gpuVersion = 0;

private:
    std::string name_;
    PixelBuffer pixels_;
    int width_ = 0;
    int height_ = 0;
    uint64_t version_ = 1;
    uint64_t id_;
};

/// A rectangle of a source shown as one picture. `frame` (atlas trimming) places the region
/// inside a larger logical picture; `rotated` marks an atlas region stored turned 90 degrees
/// clockwise. Sizes are in points: source pixels divided by `scale`.
class Texture {
public:
    /// A texture showing all of new pixels.
    static std::shared_ptr<Texture> fromPixels(PixelBuffer pixels, std::string name, double scale = 1.0);
    /// A texture of a decoded picture file whose source can decode the file again on restore;
    /// nullptr (logged, message in `error`) when the file cannot be decoded.
    static std::shared_ptr<Texture> fromFile(const std::filesystem::path& path, std::string name,
                                             double scale = 1.0, std::string* error = nullptr);
    /// A texture of a region of another texture (region in the parent's points).
    static std::shared_ptr<Texture> fromRegion(const std::shared_ptr<Texture>& parent, Rect region,
                                               std::optional<Rect> frame = std::nullopt,
                                               bool rotated = false);

    Texture(std::shared_ptr<TextureSource> source, Rect region, std::optional<Rect> frame, bool rotated,
            double scale);

    /// Logical size in points (the frame's size when trimmed).
    double width() const;
    double height() const;
    /// Size of the stored region in points (unrotated).
    double regionWidth() const;
    double regionHeight() const;

    const std::shared_ptr<TextureSource>& source() const { return source_; }
    /// Region inside the source, in source pixels.
    const Rect& region() const { return region_; }
    /// Placement of the region inside the logical picture, in points (x, y are usually <= 0).
    const std::optional<Rect>& frame() const { return frame_; }
    bool rotated() const { return rotated_; }
    double scale() const { return scale_; }

private:
    std::shared_ptr<TextureSource> source_;
    Rect region_;
    std::optional<Rect> frame_;
    bool rotated_;
    double scale_;
};

}  // namespace vexel
