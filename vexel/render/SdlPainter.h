#pragma once
// The Painter of SDL_Renderer: quads become vertices, consecutive draws that share a texture
// source and blend mode go out as one SDL_RenderGeometry call.

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "vexel/display/Painter.h"

namespace vexel {

/// What one frame cost the renderer (for frame reports and benchmarks).
struct FrameStats {
    int drawCalls = 0;  // SDL_RenderGeometry calls
    int quads = 0;      // drawRect calls that reached the GPU
    int triangles = 0;  // triangles of all draws, quads included
    int uploads = 0;    // texture sources copied to the GPU
};

/// Draws into the current target of one SDL_Renderer. Keeps the GPU copies of texture
/// sources (in their gpuHandle slots) and re-uploads them when their version changes or
/// after the device lost its textures.
class SdlPainter final : public Painter {
public:
    explicit SdlPainter(SDL_Renderer* renderer);
    ~SdlPainter() override;
    SdlPainter(const SdlPainter&) = delete;
    SdlPainter& operator=(const SdlPainter&) = delete;

    void drawRect(const Matrix& toStage, const Rect& localRect, const Texture* texture, uint32_t tint,
                  double alpha, BlendMode blend = BlendMode::Normal) override;
    void drawTriangles(const std::vector<PaintVertex>& vertices, const std::vector<int>& indices,
                       const TextureSource* source, BlendMode blend = BlendMode::Normal) override;
    void pushClip(const Rect& stageRect) override;
    void popClip() override;

    /// Starts a frame: statistics restart, `output` maps stage pixels to target pixels.
    void beginFrame(const Matrix& output = Matrix::identity());
    /// Sends what is batched and ends the frame (statistics stay readable).
    void endFrame();
    /// Sends what is batched now (before reading pixels or switching the target).
    void flush();

    const FrameStats& stats() const { return stats_; }
    SDL_Renderer* renderer() const { return renderer_; }
    /// The current stage-to-target transform.
    const Matrix& output() const { return output_; }

    /// Forgets every GPU copy (the device lost them); sources upload again on next use.
    void dropGpuCopies();

    /// The GPU copy of a source, uploaded or refreshed as needed (nullptr when impossible).
    SDL_Texture* textureFor(TextureSource& source);

    /// The drawing state of one target; swapped while drawing into another target.
    struct TargetState {
        SDL_Texture* target = nullptr;
        Matrix output;
        std::vector<Rect> clips;
    };
    /// Flushes, makes `target` (nullptr: the window) the current target with a fresh clip
    /// stack and `output` transform; returns what was current before.
    TargetState enterTarget(SDL_Texture* target, const Matrix& output);
    /// Flushes, then brings back a state returned by enterTarget.
    void leaveTarget(const TargetState& saved);

    /// Shared with the uploads and targets so they know whether their renderer still lives
    /// and whether the device has been reset since they were made.
    struct Life {
        SDL_Renderer* renderer = nullptr;
        uint64_t epoch = 1;
    };
    std::weak_ptr<Life> life() const { return life_; }

private:
    struct GpuTexture;
    std::shared_ptr<GpuTexture> upload(TextureSource& source);
    void useBatch(const std::shared_ptr<GpuTexture>& gpu, BlendMode blend);
    void applyClip();

    SDL_Renderer* renderer_;
    std::shared_ptr<Life> life_;
    Matrix output_;
    std::vector<Rect> clips_;  // in stage pixels, each already intersected with the one below
    bool clipEmpty_ = false;

    // Held until the batch is sent, so a source dropped mid-frame cannot free its texture early.
    std::shared_ptr<GpuTexture> batchGpu_;
    BlendMode batchBlend_ = BlendMode::Normal;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    FrameStats stats_;
};

/// The SDL blend mode of a painter blend mode. Colours are straight (not premultiplied), so
/// Multiply is exact where the drawn pixels are opaque and approximate where they are not.
SDL_BlendMode sdlBlendMode(BlendMode blend);

}  // namespace vexel
