#pragma once
// The Painter of SDL_Renderer: quads become vertices, consecutive draws that share a texture
// source and blend mode go out as one SDL_RenderGeometry call.

#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "vexel/display/Painter.h"
#include "vexel/render/FrameStats.h"

namespace vexel {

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

    /// Masks and filters draw into offscreen layers that are read back, combined or filtered
    /// on the CPU and drawn in place. A mask's coverage is kept while the mask is unchanged;
    /// a filtered node's result while its content version, bounds and alpha stay.
    void pushMask(DisplayNode& mask, const Matrix& maskParentToStage) override;
    void popMask() override;
    void pushFilter(const Filter& filter, const Rect& stageBounds) override;
    void popFilter() override;
    bool drawCachedFilter(const DisplayNode& node, uint64_t contentVersion, const Rect& stageBounds,
                          double alpha) override;
    /// Flattened groups keep the vertex batches they drew; while their content version, place
    /// and alpha stay, the batches are sent again without walking the children.
    bool beginFlattened(const DisplayNode& group, uint64_t contentVersion, const Matrix& toStage,
                        double alpha) override;
    void endFlattened(const DisplayNode& group) override;

    /// Starts a frame: statistics restart, `output` maps stage pixels to target pixels.
    void beginFrame(const Matrix& output = Matrix::identity());
    /// Flattened batches, mask coverages and filter results kept now (tests, diagnostics).
    size_t cachedEffects() const;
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
    /// One offscreen drawing in progress (a mask's content or a filtered node).
    struct Layer {
        SDL_Texture* texture = nullptr;
        SDL_Rect area{};  // in pixels of the target below
        TargetState below;
        DisplayNode* mask = nullptr;
        Matrix maskParentToStage;
        const Filter* filter = nullptr;
        bool empty = false;    // nothing of it can show: drawing goes nowhere
        bool pending = false;  // a filter result to keep (see pendingFilters_)
    };
    struct PooledTarget {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        bool inUse = false;
    };
    /// One batch as it was sent: vertices in target pixels.
    struct RecordedBatch {
        std::shared_ptr<GpuTexture> gpu;
        BlendMode blend = BlendMode::Normal;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
    };
    struct Recording {
        const DisplayNode* group = nullptr;
        std::weak_ptr<const DisplayNode> life;
        uint64_t version = 0;
        Matrix toStage, output;
        double alpha = 1;
        std::optional<Rect> clip;
        std::vector<RecordedBatch> batches;
        bool usable = true;  // clips or layers inside make it unfit to replay
    };
    struct FlatCache {
        Recording recording;
        bool used = false;
    };
    struct MaskCache {
        std::weak_ptr<const DisplayNode> life;
        uint64_t version = 0;
        Matrix toStage, output;
        SDL_Rect area{};
        std::vector<uint8_t> alpha;
        bool used = false;
    };
    struct FilterCache {
        std::weak_ptr<const DisplayNode> life;
        uint64_t version = 0;
        Rect bounds;
        double alpha = 1;
        Matrix output;
        SDL_Rect area{};
        std::shared_ptr<Texture> result;
        bool used = false;
    };

    std::shared_ptr<GpuTexture> upload(TextureSource& source);
    void useBatch(const std::shared_ptr<GpuTexture>& gpu, BlendMode blend);
    void applyClip();
    void recordBatch();
    void sendBatch(const std::shared_ptr<GpuTexture>& gpu, BlendMode blend,
                   const std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices);
    bool openLayer(Rect stageRect, int padding, Layer& layer);
    PixelBuffer closeLayer(Layer& layer);
    void drawLayerResult(const Layer& layer, PixelBuffer pixels);
    SDL_Texture* acquireTarget(int width, int height);
    void releaseTarget(SDL_Texture* texture);
    void targetSize(int& width, int& height) const;
    void forgetStaleCaches();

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

    std::vector<Layer> layers_;
    std::vector<PooledTarget> targetPool_;
    std::vector<std::shared_ptr<Texture>> layerResults_;  // one reused texture per layer depth
    std::unique_ptr<Recording> recording_;
    std::map<const DisplayNode*, FlatCache> flatCaches_;
    std::map<const DisplayNode*, MaskCache> maskCaches_;
    std::map<const DisplayNode*, FilterCache> filterCaches_;
    struct PendingFilter {
        std::weak_ptr<const DisplayNode> node;
        uint64_t version = 0;
        Rect bounds;
        double alpha = 1;
    };
    std::vector<PendingFilter> pendingFilters_;
};

/// The SDL blend mode of a painter blend mode. Colours are straight (not premultiplied), so
/// Multiply is exact where the drawn pixels are opaque and approximate where they are not.
SDL_BlendMode sdlBlendMode(BlendMode blend);

}  // namespace vexel
