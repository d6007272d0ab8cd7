#pragma once
// A texture that display nodes are drawn into (snapshots, decorations baked once).

#include <memory>

#include "vexel/display/DisplayNode.h"

namespace vexel {

class RenderTarget;
class SdlPainter;

/// A texture of a fixed size whose picture is made by drawing display nodes into it. The
/// drawing happens on the GPU; the result is read back into the texture's pixels, so images
/// show it like any other texture and it survives a lost device.
class RenderTexture {
public:
    /// A transparent texture of width x height points (pixels = points x scale); nullptr
    /// (logged) when the renderer cannot make a target of that size.
    static std::unique_ptr<RenderTexture> create(SdlPainter& painter, int width, int height,
                                                 double scale = 1.0);

    /// Draws `node` as it would appear with its own transform placed by `placement` (in the
    /// texture's points), over what the texture already shows.
    void draw(DisplayNode& node, const Matrix& placement = Matrix::identity(), double alpha = 1.0);
    /// Makes the texture transparent again.
    void clear();

    const std::shared_ptr<Texture>& texture() const { return texture_; }

    ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

private:
    RenderTexture(std::unique_ptr<RenderTarget> target, std::shared_ptr<Texture> texture, double scale);
    void readBack();

    std::unique_ptr<RenderTarget> target_;
    std::shared_ptr<Texture> texture_;
    double scale_;
};

}  // namespace vexel
