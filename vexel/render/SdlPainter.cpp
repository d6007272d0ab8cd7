/*
 * Turns rectangles and triangle lists into vertices in target pixels and gathers them until
 * something forces a flush. A draw first gets its GPU copy from upload, then calls useBatch, which
 * sends the waiting batch if texture or blend mode differ, and only then appends. Clip and target
 * changes flush first too, because SDL applies them to whatever is sent afterwards. The output
 * transform is applied as vertices are appended, so a later change of it leaves the batched ones
 * as they are.
 */
#include "vexel/render/SdlPainter.h"

#include <cmath>

#include "vexel/runtime/LogSink.h"

namespace vexel {

/// A source's pixels on the GPU. Destroys its texture only while its renderer still lives
/// (SDL frees every texture of a renderer with it).
struct SdlPainter::GpuTexture {
    SDL_Texture* texture = nullptr;
    std::weak_ptr<Life> owner;
    // The value of Life::epoch when the texture was made; upload treats any other value as a lost
    // copy.
    uint64_t epoch = 0;
    int width = 0, height = 0;
    SDL_ScaleMode scaleMode = SDL_ScaleModeLinear;

    ~GpuTexture() {
        if (texture && !owner.expired()) SDL_DestroyTexture(texture);
    }
};

namespace {

// NaN fails the first comparison and becomes 0; 0.5 gives 127.5, which rounds to 128.
uint8_t toByte(double unit) {
    if (!(unit > 0)) return 0;
    if (unit >= 1) return 255;
    return static_cast<uint8_t>(std::lround(unit * 255));
}

// The tint is read as 0xRRGGBB: 0xFF8000 at alpha 0.5 becomes 255, 128, 0, 128.
SDL_Color vertexColour(uint32_t tint, double alpha) {
    return {static_cast<uint8_t>((tint >> 16) & 0xFF), static_cast<uint8_t>((tint >> 8) & 0xFF),
            static_cast<uint8_t>(tint & 0xFF), toByte(alpha)};
}

SDL_FPoint toFPoint(Point p) {
    return {static_cast<float>(p.x), static_cast<float>(p.y)};
}

}  // namespace

SDL_BlendMode sdlBlendMode(BlendMode blend) {
    switch (blend) {
        case BlendMode::Normal:
            return SDL_BLENDMODE_BLEND;
        case BlendMode::Add:
            return SDL_BLENDMODE_ADD;
        case BlendMode::Multiply:
            return SDL_BLENDMODE_MUL;
        case BlendMode::None:
            return SDL_BLENDMODE_NONE;
    }
    return SDL_BLENDMODE_BLEND;
}

SdlPainter::SdlPainter(SDL_Renderer* renderer) : renderer_(renderer), life_(std::make_shared<Life>()) {
    life_->renderer = renderer;
}

SdlPainter::~SdlPainter() = default;

void SdlPainter::beginFrame(const Matrix& output) {
    // Leftovers must go out under the old clip, and before the statistics restart so they don't
    // count towards the new frame.
    flush();
    output_ = output;
    clips_.clear();
    applyClip();
    stats_ = {};
}

void SdlPainter::endFrame() {
    flush();
    if (!clips_.empty()) {
        logLine("renderer: " + std::to_string(clips_.size()) + " clip(s) left open at the end of a frame");
        clips_.clear();
        applyClip();
    }
}

void SdlPainter::drawRect(const Matrix& toStage, const Rect& localRect, const Texture* texture, uint32_t tint,
                          double alpha, BlendMode blend) {
    if (clipEmpty_ || localRect.isEmpty()) return;
    // With BlendMode::None a fully transparent rectangle still overwrites what lies below, so it
    // can't be skipped.
    if (alpha <= 0 && blend != BlendMode::None) return;

    std::shared_ptr<GpuTexture> gpu;
    double x0 = localRect.x, y0 = localRect.y, w = localRect.width, h = localRect.height;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    bool rotated = false;
    if (texture && texture->source()) {
        TextureSource& source = *texture->source();
        gpu = upload(source);
        if (!gpu) return;
        if (const auto& frame = texture->frame(); frame && frame->width > 0 && frame->height > 0) {
            // The stored region sits inside the larger trimmed picture that localRect shows.
            const double sx = w / frame->width, sy = h / frame->height;
            // A frame with x = -10 and width 100 shown 200 wide gives sx = 2: the quad starts 20
            // further right, and a region 40 wide is drawn 80 wide.
            x0 -= frame->x * sx;
            y0 -= frame->y * sy;
            w = texture->regionWidth() * sx;
            h = texture->regionHeight() * sy;
        }
        const Rect& region = texture->region();
        u0 = static_cast<float>(region.x / source.width());
        v0 = static_cast<float>(region.y / source.height());
        u1 = static_cast<float>(region.right() / source.width());
        v1 = static_cast<float>(region.bottom() / source.height());
        rotated = texture->rotated();
    }
    // This may flush and empty vertices_, so the base index must be taken after it. The upload
    // comes earlier because it can flush as well.
    useBatch(gpu, blend);

    const Matrix m = toStage.then(output_);
    const Point o = m.apply(x0, y0);
    // The two edges are transformed without the translation; adding them to the first corner gives
    // the others and keeps rotation and skew.
    const double axX = m.a * w, axY = m.b * w, ayX = m.c * h, ayY = m.d * h;
    const SDL_Color colour = vertexColour(tint, alpha);
    const int base = static_cast<int>(vertices_.size());

    // Corners in the order top-left, top-right, bottom-left, bottom-right of the picture. A
    // region stored turned clockwise has the picture's top-left at its top-right.
    SDL_FPoint uv[4] = {{u0, v0}, {u1, v0}, {u0, v1}, {u1, v1}};
    if (rotated) {
        uv[0] = {u1, v0};
        uv[1] = {u1, v1};
        uv[2] = {u0, v0};
        uv[3] = {u0, v1};
    }
    vertices_.push_back({toFPoint(o), colour, uv[0]});
    vertices_.push_back({toFPoint({o.x + axX, o.y + axY}), colour, uv[1]});
    vertices_.push_back({toFPoint({o.x + ayX, o.y + ayY}), colour, uv[2]});
    vertices_.push_back({toFPoint({o.x + axX + ayX, o.y + axY + ayY}), colour, uv[3]});
    // Two triangles share the diagonal from top-right to bottom-left. Indices count from the start
    // of the batch: a second quad has base 4 and adds 4, 5, 6, 5, 7, 6.
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base + 1, base + 3, base + 2});
    ++stats_.quads;
    stats_.triangles += 2;
}

void SdlPainter::drawTriangles(const std::vector<PaintVertex>& vertices, const std::vector<int>& indices,
                               const TextureSource* source, BlendMode blend) {
    if (clipEmpty_ || vertices.empty() || indices.size() < 3) return;
    std::shared_ptr<GpuTexture> gpu;
    if (source) {
        // Sources are always made mutable; the upload slot is the renderer's to write.
        gpu = upload(const_cast<TextureSource&>(*source));
        if (!gpu) return;
    }
    useBatch(gpu, blend);

    const int base = static_cast<int>(vertices_.size());
    // These vertices are already in stage pixels and carry their own colours, so only the output
    // transform is applied.
    for (const PaintVertex& v : vertices)
        vertices_.push_back({toFPoint(output_.apply(v.x, v.y)), {v.r, v.g, v.b, v.a}, {v.u, v.v}});
    const int count = static_cast<int>(vertices.size());
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
        // Once base is added, an index out of range could reach the vertices of another draw in
        // the batch, so the whole triangle is dropped. One or two indices left over at the end are
        // ignored.
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
        indices_.insert(indices_.end(), {base + a, base + b, base + c});
        ++stats_.triangles;
    }
}

void SdlPainter::useBatch(const std::shared_ptr<GpuTexture>& gpu, BlendMode blend) {
    // With no indices waiting there is nothing to send, and the batch simply takes on the new
    // texture and mode.
    if (!indices_.empty() && (gpu != batchGpu_ || blend != batchBlend_)) flush();
    batchGpu_ = gpu;
    batchBlend_ = blend;
}

void SdlPainter::flush() {
    // Vertices can be here without indices when drawTriangles dropped all its triangles.
    if (indices_.empty()) {
        vertices_.clear();
        return;
    }
    SDL_Texture* texture = batchGpu_ ? batchGpu_->texture : nullptr;
    const SDL_BlendMode mode = sdlBlendMode(batchBlend_);
    // SDL_RenderGeometry takes the blend mode from the texture if there is one, otherwise from the
    // renderer's draw blend mode.
    if (texture)
        SDL_SetTextureBlendMode(texture, mode);
    else
        SDL_SetRenderDrawBlendMode(renderer_, mode);
    if (SDL_RenderGeometry(renderer_, texture, vertices_.data(), static_cast<int>(vertices_.size()),
                           indices_.data(), static_cast<int>(indices_.size())) != 0)
        logLine(std::string("renderer: drawing failed: ") + SDL_GetError());
    ++stats_.drawCalls;
    vertices_.clear();
    indices_.clear();
    batchGpu_.reset();
}

void SdlPainter::pushClip(const Rect& stageRect) {
    // What is batched belongs to the outer clip and has to be sent before the clip changes.
    flush();
    // Storing the intersection lets applyClip look at the top entry alone: x from 0 to 100, then
    // 50 to 150, leaves 50 to 100.
    clips_.push_back(clips_.empty() ? stageRect : clips_.back().intersected(stageRect));
    applyClip();
}

void SdlPainter::popClip() {
    if (clips_.empty()) return;
    flush();
    clips_.pop_back();
    applyClip();
}

void SdlPainter::applyClip() {
    if (clips_.empty()) {
        clipEmpty_ = false;
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const Rect r = output_.applyToRect(clips_.back());
    // Edges are rounded rather than the size, so clips that touch share a pixel edge: 10.4 to 20.6
    // becomes 10 to 21. A sliver from 10.1 to 10.3 rounds to no width and counts as empty.
    const long left = std::lround(r.left()), top = std::lround(r.top());
    const long right = std::lround(r.right()), bottom = std::lround(r.bottom());
    clipEmpty_ = clips_.back().isEmpty() || right <= left || bottom <= top;
    if (clipEmpty_) return;  // draws are dropped before they reach SDL
    SDL_Rect rect{static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                  static_cast<int>(bottom - top)};
    SDL_RenderSetClipRect(renderer_, &rect);
}

SdlPainter::TargetState SdlPainter::enterTarget(SDL_Texture* target, const Matrix& output) {
    // The batch must land in the target it was drawn for, so this precedes the switch.
    flush();
    TargetState saved{SDL_GetRenderTarget(renderer_), output_, clips_};
    if (SDL_SetRenderTarget(renderer_, target) != 0)
        logLine(std::string("renderer: cannot switch the target: ") + SDL_GetError());
    output_ = output;
    clips_.clear();
    applyClip();
    return saved;
}

void SdlPainter::leaveTarget(const TargetState& saved) {
    flush();
    // The target comes back before applyClip, which sets the clip on the current target and needs
    // the restored output_ and clips_.
    SDL_SetRenderTarget(renderer_, saved.target);
    output_ = saved.output;
    clips_ = saved.clips;
    applyClip();
}

void SdlPainter::dropGpuCopies() {
    // Whatever is batched refers to textures the device no longer has.
    vertices_.clear();
    indices_.clear();
    batchGpu_.reset();
    // Raising the epoch makes every earlier GpuTexture stale at once, with no list of sources to
    // visit; upload notices when a source is next used.
    ++life_->epoch;
    logLine("renderer: the device lost its textures; sources upload again");
}

// The pointer is not owning: the source's gpuHandle keeps the texture alive, and a later upload
// may replace it.
SDL_Texture* SdlPainter::textureFor(TextureSource& source) {
    auto gpu = upload(source);
    return gpu ? gpu->texture : nullptr;
}

std::shared_ptr<SdlPainter::GpuTexture> SdlPainter::upload(TextureSource& source) {
    auto gpu = std::static_pointer_cast<GpuTexture>(source.gpuHandle);
    // A copy counts only if this same painter made it, since the last device loss. A source last
    // drawn by another painter gets a new texture here.
    const bool current = gpu && gpu->owner.lock() == life_ && gpu->epoch == life_->epoch && gpu->texture;
    const SDL_ScaleMode scaleMode = source.smoothing ? SDL_ScaleModeLinear : SDL_ScaleModeNearest;
    if (current && source.gpuVersion == source.version()) {
        if (gpu->scaleMode != scaleMode) {
            SDL_SetTextureScaleMode(gpu->texture, scaleMode);
            gpu->scaleMode = scaleMode;
        }
        return gpu;
    }
    if (source.pixels().empty() && source.restore) source.setPixels(source.restore());
    const PixelBuffer& pixels = source.pixels();
    // SDL_UpdateTexture reads width * 4 bytes for each row from a bare pointer, so a shorter
    // buffer is refused.
    if (pixels.empty() || pixels.rgba.size() < static_cast<size_t>(pixels.width) * pixels.height * 4)
        return nullptr;

    // A texture's size is fixed when it is made, so new dimensions need a new one. If the waiting
    // batch uses the old texture, batchGpu_ keeps it alive until that batch is sent.
    if (!current || gpu->width != pixels.width || gpu->height != pixels.height) {
        auto fresh = std::make_shared<GpuTexture>();
        fresh->texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                           pixels.width, pixels.height);
        if (!fresh->texture) {
            logLine("renderer: cannot make a texture for \"" + source.name() + "\": " + SDL_GetError());
            return nullptr;
        }
        fresh->owner = life_;
        fresh->epoch = life_->epoch;
        fresh->width = pixels.width;
        fresh->height = pixels.height;
        SDL_SetTextureScaleMode(fresh->texture, scaleMode);
        fresh->scaleMode = scaleMode;
        gpu = std::move(fresh);
    } else if (gpu->scaleMode != scaleMode) {
        SDL_SetTextureScaleMode(gpu->texture, scaleMode);
        gpu->scaleMode = scaleMode;
    }
    // A batch still holding the old copy must be drawn before its pixels change.
    if (gpu == batchGpu_) flush();
    SDL_UpdateTexture(gpu->texture, nullptr, pixels.rgba.data(), pixels.width * 4);
    source.gpuHandle = gpu;
    // Read only now, because restoring the pixels above may have changed the source's version.
    source.gpuVersion = source.version();
    ++stats_.uploads;
    return gpu;
}

}  // namespace vexel
