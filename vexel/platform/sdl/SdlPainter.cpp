/*
 * Turns rectangles and triangle lists into batched SDL_RenderGeometry calls and builds masks,
 * filters and flattened groups on top of them. Geometry gathers in vertices_ and indices_ until
 * the texture, blend mode, clip or target changes; these changes flush first, because a batch must
 * be drawn under the state it was made for. Masks and filters redirect drawing into a pooled
 * target, edit its pixels on the CPU and draw the result as one textured rectangle. Pushes and
 * pops must nest, and cached results live only while frames keep using them.
 */
#include "vexel/platform/sdl/SdlPainter.h"

#include <algorithm>
#include <cmath>

#include "vexel/display/DisplayNode.h"
#include "vexel/display/Filter.h"
#include "vexel/platform/sdl/PixelReadback.h"

#include "vexel/runtime/LogSink.h"

namespace vexel {

/// A source's pixels on the GPU. Destroys its texture only while its renderer still lives
/// (SDL frees every texture of a renderer with it).
struct SdlPainter::GpuTexture {
    SDL_Texture* texture = nullptr;
    // Weak, so a copy held by a source cannot keep a dead painter's Life going.
    std::weak_ptr<Life> owner;
    // The device generation this copy was made in; a copy from an older one counts as stale.
    uint64_t epoch = 0;
    int width = 0, height = 0;
    SDL_ScaleMode scaleMode = SDL_ScaleModeLinear;

    ~GpuTexture() {
        if (texture && !owner.expired()) SDL_DestroyTexture(texture);
    }
};

namespace {

uint8_t toByte(double unit) {
    // Written as a negation so that NaN also ends up as 0.
    if (!(unit > 0)) return 0;
    if (unit >= 1) return 255;
    return static_cast<uint8_t>(std::lround(unit * 255));
}

// The tint is packed as 0xRRGGBB: 0xFF8000 gives 255, 128, 0. Alpha comes separately as a
// fraction.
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
    // Reached only by a value outside the enumerators.
    return SDL_BLENDMODE_BLEND;
}

// Texture copies and render targets hold weak references to this Life, which tells them whether
// the painter still exists and which device generation is current.
SdlPainter::SdlPainter(SDL_Renderer* renderer) : renderer_(renderer), life_(std::make_shared<Life>()) {
    life_->renderer = renderer;
}

SdlPainter::~SdlPainter() {
    // The renderer outlives its painter; the pooled targets go before it.
    for (PooledTarget& t : targetPool_) SDL_DestroyTexture(t.texture);
}

void SdlPainter::beginFrame(const Matrix& output) {
    // Leftover geometry goes out under the old output and clip, before both are replaced.
    flush();
    // A frame that threw half-way may have left layers or a recording open.
    if (!layers_.empty() || recording_)
        logLine("renderer: offscreen work left open by the last frame was dropped");
    // Unwinds from the innermost layer outwards, so the last leaveTarget restores the target that
    // was current before the first layer. An empty layer never switched targets; it only pushed a
    // clip, and those are cleared below.
    while (!layers_.empty()) {
        Layer layer = layers_.back();
        layers_.pop_back();
        if (!layer.empty) {
            leaveTarget(layer.below);
            releaseTarget(layer.texture);
        }
    }
    recording_.reset();
    pendingFilters_.clear();
    output_ = output;
    clips_.clear();
    applyClip();
    // Reset after the flush above, so leftovers do not count towards the new frame.
    stats_ = {};
}

void SdlPainter::endFrame() {
    flush();
    forgetStaleCaches();
    if (!clips_.empty()) {
        logLine("renderer: " + std::to_string(clips_.size()) + " clip(s) left open at the end of a frame");
        clips_.clear();
        applyClip();
    }
}

// Appends four corners and two triangles to the batch, already in output pixels; SDL sees nothing
// until a flush. Without a texture the quad is filled with the tint alone.
void SdlPainter::drawRect(const Matrix& toStage, const Rect& localRect, const Texture* texture, uint32_t tint,
                          double alpha, BlendMode blend) {
    if (clipEmpty_ || localRect.isEmpty()) return;
    // BlendMode::None overwrites what is below, so even a fully transparent rectangle has an
    // effect there.
    if (alpha <= 0 && blend != BlendMode::None) return;

    std::shared_ptr<GpuTexture> gpu;
    double x0 = localRect.x, y0 = localRect.y, w = localRect.width, h = localRect.height;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    bool rotated = false;
    if (texture && texture->source()) {
        TextureSource& source = *texture->source();
        // Must come before useBatch: an upload may itself flush the current batch, which also
        // clears batchGpu_.
        gpu = upload(source);
        if (!gpu) return;
        if (const auto& frame = texture->frame(); frame && frame->width > 0 && frame->height > 0) {
            // The stored region sits inside the larger trimmed picture that localRect shows.
            const double sx = w / frame->width, sy = h / frame->height;
            // For a localRect 200 wide at x 0, a frame 100 wide with x -10 and a region 80 wide,
            // sx is 2, so the quad starts at 20 and is 160 wide.
            x0 -= frame->x * sx;
            y0 -= frame->y * sy;
            w = texture->regionWidth() * sx;
            h = texture->regionHeight() * sy;
        }
        const Rect& region = texture->region();
        // Texture coordinates are fractions of the whole source: a region starting at pixel 64 of
        // a source 256 wide gives 0.25.
        u0 = static_cast<float>(region.x / source.width());
        v0 = static_cast<float>(region.y / source.height());
        u1 = static_cast<float>(region.right() / source.width());
        v1 = static_cast<float>(region.bottom() / source.height());
        rotated = texture->rotated();
    }
    useBatch(gpu, blend);

    const Matrix m = toStage.then(output_);
    const Point o = m.apply(x0, y0);
    // The transformed top and left edges as vectors; the other three corners are the origin plus
    // one or both of them.
    const double axX = m.a * w, axY = m.b * w, ayX = m.c * h, ayY = m.d * h;
    const SDL_Color colour = vertexColour(tint, alpha);
    // Indices count from the start of the batch, so this quad's corners are offset by what is
    // already there.
    const int base = static_cast<int>(vertices_.size());

    // Corners in the order top-left, top-right, bottom-left, bottom-right of the picture. A
    // region stored turned clockwise has the picture's top-left at its top-right.
    SDL_FPoint uv[4] = {{u0, v0}, {u1, v0}, {u0, v1}, {u1, v1}};
    if (rotated) {
        // Going from top-left to top-right in the picture therefore runs down the right edge of
        // the stored region.
        uv[0] = {u1, v0};
        uv[1] = {u1, v1};
        uv[2] = {u0, v0};
        uv[3] = {u0, v1};
    }
    vertices_.push_back({toFPoint(o), colour, uv[0]});
    vertices_.push_back({toFPoint({o.x + axX, o.y + axY}), colour, uv[1]});
    vertices_.push_back({toFPoint({o.x + ayX, o.y + ayY}), colour, uv[2]});
    vertices_.push_back({toFPoint({o.x + axX + ayX, o.y + axY + ayY}), colour, uv[3]});
    // Both triangles share the diagonal between top-right and bottom-left; with base 4 they are 4,
    // 5, 6 and 5, 7, 6.
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base + 1, base + 3, base + 2});
    ++stats_.quads;
    stats_.triangles += 2;
}

// Unlike drawRect this takes vertices already in stage coordinates, so only output_ is applied to
// them.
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
    for (const PaintVertex& v : vertices)
        vertices_.push_back({toFPoint(output_.apply(v.x, v.y)), {v.r, v.g, v.b, v.a}, {v.u, v.v}});
    const int count = static_cast<int>(vertices.size());
    // An incomplete triple at the end is ignored: 7 indices give two triangles.
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
        // Checked against this call's own vertices; a stray index would otherwise reach into
        // another draw's corners or past the array.
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
        indices_.insert(indices_.end(), {base + a, base + b, base + c});
        ++stats_.triangles;
    }
}

// Call this before appending geometry: it sends the old batch if the new draw needs another
// texture or blend mode, then names the state the next flush will use.
void SdlPainter::useBatch(const std::shared_ptr<GpuTexture>& gpu, BlendMode blend) {
    if (!indices_.empty() && (gpu != batchGpu_ || blend != batchBlend_)) flush();
    // Sharing ownership keeps the texture alive until the flush, even if its source lets go of it
    // meanwhile.
    batchGpu_ = gpu;
    batchBlend_ = blend;
}

void SdlPainter::flush() {
    // Vertices can be present without triangles when drawTriangles rejected all its indices; they
    // draw nothing.
    if (indices_.empty()) {
        vertices_.clear();
        return;
    }
    SDL_Texture* texture = batchGpu_ ? batchGpu_->texture : nullptr;
    const SDL_BlendMode mode = sdlBlendMode(batchBlend_);
    // SDL takes the blend mode of textured geometry from the texture, and that of plain geometry
    // from the renderer.
    if (texture)
        SDL_SetTextureBlendMode(texture, mode);
    else
        SDL_SetRenderDrawBlendMode(renderer_, mode);
    if (SDL_RenderGeometry(renderer_, texture, vertices_.data(), static_cast<int>(vertices_.size()),
                           indices_.data(), static_cast<int>(indices_.size())) != 0)
        logLine(std::string("renderer: drawing failed: ") + SDL_GetError());
    ++stats_.drawCalls;
    // Has to run before the vectors and batchGpu_ are cleared, since it copies them.
    recordBatch();
    vertices_.clear();
    indices_.clear();
    batchGpu_.reset();
}

void SdlPainter::pushClip(const Rect& stageRect) {
    flush();
    // A recording stores geometry but no clip changes, so a group that clips inside itself cannot
    // be replayed.
    if (recording_) recording_->usable = false;
    // Each entry is already intersected with the ones below it, so the top alone is the effective
    // clip and a pop simply uncovers the outer one.
    clips_.push_back(clips_.empty() ? stageRect : clips_.back().intersected(stageRect));
    applyClip();
}

void SdlPainter::popClip() {
    if (clips_.empty()) return;
    flush();
    if (recording_) recording_->usable = false;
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
    // Rounds the edges rather than the size, so clips sharing an edge still meet: 10.4 to 20.6
    // becomes 10 to 21, a width of 11.
    const long left = std::lround(r.left()), top = std::lround(r.top());
    const long right = std::lround(r.right()), bottom = std::lround(r.bottom());
    // A sliver can round away altogether: 10.1 to 10.4 has both edges at 10.
    clipEmpty_ = clips_.back().isEmpty() || right <= left || bottom <= top;
    if (clipEmpty_) return;  // draws are dropped before they reach SDL
    SDL_Rect rect{static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                  static_cast<int>(bottom - top)};
    SDL_RenderSetClipRect(renderer_, &rect);
}

// The returned state must be handed to leaveTarget, in reverse order when targets nest. The flush
// comes first so that batched geometry still reaches the previous target.
SdlPainter::TargetState SdlPainter::enterTarget(SDL_Texture* target, const Matrix& output) {
    flush();
    TargetState saved{SDL_GetRenderTarget(renderer_), output_, clips_};
    if (SDL_SetRenderTarget(renderer_, target) != 0)
        logLine(std::string("renderer: cannot switch the target: ") + SDL_GetError());
    output_ = output;
    // The saved clips belong to the outer target; drawing inside starts unclipped.
    clips_.clear();
    applyClip();
    return saved;
}

void SdlPainter::leaveTarget(const TargetState& saved) {
    // The remaining geometry belongs to the inner target, so it is sent before the switch.
    flush();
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
    // This one step makes existing copies stale: upload replaces them on next use, and a
    // RenderTarget sees that its content is lost.
    ++life_->epoch;
    for (PooledTarget& t : targetPool_) SDL_DestroyTexture(t.texture);
    targetPool_.clear();
    // Recorded batches point straight at lost textures. Mask caches can stay, as they hold plain
    // coverage bytes.
    flatCaches_.clear();
    logLine("renderer: the device lost its textures; sources upload again");
}

// The pointer is borrowed: the source's gpuHandle owns the copy, and a later upload may replace
// it.
SDL_Texture* SdlPainter::textureFor(TextureSource& source) {
    auto gpu = upload(source);
    return gpu ? gpu->texture : nullptr;
}

// Returns the source's texture, creating or refreshing it when the version, size, painter or epoch
// no longer match. Null means there were no usable pixels or no texture could be made, and callers
// then skip the draw.
std::shared_ptr<SdlPainter::GpuTexture> SdlPainter::upload(TextureSource& source) {
    auto gpu = std::static_pointer_cast<GpuTexture>(source.gpuHandle);
    // A copy made by another painter or before a device reset is never written to, only replaced.
    const bool current = gpu && gpu->owner.lock() == life_ && gpu->epoch == life_->epoch && gpu->texture;
    const SDL_ScaleMode scaleMode = source.smoothing ? SDL_ScaleModeLinear : SDL_ScaleModeNearest;
    if (current && source.gpuVersion == source.version()) {
        if (gpu->scaleMode != scaleMode) {
            SDL_SetTextureScaleMode(gpu->texture, scaleMode);
            gpu->scaleMode = scaleMode;
        }
        return gpu;
    }
    // Pixels given back after an earlier upload are rebuilt here when the texture has to be filled
    // again.
    if (source.pixels().rgba.empty() && source.restore) {
        PixelBuffer fresh = source.restore();
        if (!fresh.empty()) source.setPixels(std::move(fresh));
    }
    const PixelBuffer& pixels = source.pixels();
    // A buffer shorter than its stated size would make SDL read past its end. The cast widens the
    // product before it can overflow an int.
    if (pixels.empty() || pixels.rgba.size() < static_cast<size_t>(pixels.width) * pixels.height * 4)
        return nullptr;

    // With an unchanged size the existing texture is refilled in place; otherwise a new one is
    // made, and the old one lives on while a batch or recording still holds it.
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
    // Read after a possible restore, so the stored version is that of the pixels just sent.
    source.gpuVersion = source.version();
    ++stats_.uploads;
    // The driver has its copy; a source that can rebuild its pixels gives its own back.
    source.releasePixels();
    return gpu;
}

// ---- flattened groups ------------------------------------------------------------------

void SdlPainter::recordBatch() {
    if (!recording_ || !recording_->usable) return;
    // Stores copies, as flush still has to clear its own vectors, whose geometry is already in
    // output pixels.
    recording_->batches.push_back({batchGpu_, batchBlend_, vertices_, indices_});
}

// Replays a recorded batch without touching the one being gathered. Triangles are counted here
// because replay bypasses drawRect and drawTriangles, which count them otherwise.
void SdlPainter::sendBatch(const std::shared_ptr<GpuTexture>& gpu, BlendMode blend,
                           const std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices) {
    SDL_Texture* texture = gpu ? gpu->texture : nullptr;
    const SDL_BlendMode mode = sdlBlendMode(blend);
    if (texture)
        SDL_SetTextureBlendMode(texture, mode);
    else
        SDL_SetRenderDrawBlendMode(renderer_, mode);
    if (SDL_RenderGeometry(renderer_, texture, vertices.data(), static_cast<int>(vertices.size()),
                           indices.data(), static_cast<int>(indices.size())) != 0)
        logLine(std::string("renderer: drawing failed: ") + SDL_GetError());
    ++stats_.drawCalls;
    stats_.triangles += static_cast<int>(indices.size() / 3);
}

// Returns true when the group was replayed from its recording and needs no drawing. On false the
// caller draws the group and then calls endFlattened, which keeps what was flushed in between.
bool SdlPainter::beginFlattened(const DisplayNode& group, uint64_t contentVersion, const Matrix& toStage,
                                double alpha) {
    if (recording_) return false;  // a flattened group inside another goes into its batch
    // Sends earlier geometry first, so it stays below the group and out of its recording.
    flush();
    std::optional<Rect> clip;
    if (!clips_.empty()) clip = clips_.back();
    auto it = flatCaches_.find(&group);
    if (it != flatCaches_.end()) {
        const Recording& r = it->second.recording;
        // The weak pointer guards against a new node at a dead one's address. The matrices, alpha
        // and clip must match exactly, because the stored vertices have them worked in.
        bool valid = r.life.lock().get() == &group && r.version == contentVersion && r.toStage == toStage &&
                     r.alpha == alpha && r.output == output_ && r.clip == clip;
        for (const RecordedBatch& b : r.batches)
            if (b.gpu && (b.gpu->epoch != life_->epoch || b.gpu->owner.lock() != life_)) valid = false;
        if (valid) {
            for (const RecordedBatch& b : r.batches) sendBatch(b.gpu, b.blend, b.vertices, b.indices);
            it->second.used = true;
            return true;
        }
        // Removed right away, so no outdated entry remains if the new recording turns out
        // unusable.
        flatCaches_.erase(it);
    }
    recording_ = std::make_unique<Recording>();
    recording_->group = &group;
    recording_->life = group.weak_from_this();
    recording_->version = contentVersion;
    recording_->toStage = toStage;
    recording_->output = output_;
    recording_->alpha = alpha;
    recording_->clip = clip;
    return false;
}

void SdlPainter::endFlattened(const DisplayNode& group) {
    // Ignores a group that was replayed or that sits inside the one being recorded.
    if (!recording_ || recording_->group != &group) return;
    // Adds the group's last batch to the recording.
    flush();
    // Marked as used so that it survives the sweep at the end of this frame.
    if (recording_->usable) flatCaches_[&group] = FlatCache{std::move(*recording_), true};
    recording_.reset();
}

size_t SdlPainter::cachedEffects() const {
    return flatCaches_.size() + maskCaches_.size() + filterCaches_.size();
}

void SdlPainter::forgetStaleCaches() {
    // Erases entries not used since the last sweep and clears the mark on the rest. One used in
    // frame 5 but not in frame 6 goes at the end of frame 6, which also clears out entries of
    // nodes that died.
    auto sweep = [](auto& caches) {
        for (auto it = caches.begin(); it != caches.end();) {
            if (!it->second.used) {
                it = caches.erase(it);
            } else {
                it->second.used = false;
                ++it;
            }
        }
    };
    sweep(flatCaches_);
    sweep(maskCaches_);
    sweep(filterCaches_);
}

// ---- offscreen layers: masks and filters -----------------------------------------------

void SdlPainter::targetSize(int& width, int& height) const {
    // Inside a layer the limit is that layer's texture, not the window. If the query fails the
    // size stays zero and openLayer treats the layer as empty.
    width = height = 0;
    if (SDL_Texture* target = SDL_GetRenderTarget(renderer_))
        SDL_QueryTexture(target, nullptr, nullptr, &width, &height);
    else
        SDL_GetRendererOutputSize(renderer_, &width, &height);
}

SDL_Texture* SdlPainter::acquireTarget(int width, int height) {
    for (PooledTarget& t : targetPool_) {
        // The size must match exactly, since closeLayer reads back the whole texture. A reused one
        // still holds its old drawing until openLayer clears it.
        if (!t.inUse && t.width == width && t.height == height) {
            t.inUse = true;
            return t.texture;
        }
    }
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!texture) {
        logLine(std::string("renderer: cannot make an offscreen layer: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // A handful of sizes repeat frame after frame; keep the pool from growing without end.
    if (targetPool_.size() >= 16) {
        auto idle = std::find_if(targetPool_.begin(), targetPool_.end(),
                                 [](const PooledTarget& t) { return !t.inUse; });
        // Only an idle texture may go, as open layers still draw into the others; with all of them
        // in use the pool grows past 16.
        if (idle != targetPool_.end()) {
            SDL_DestroyTexture(idle->texture);
            targetPool_.erase(idle);
        }
    }
    // The pool keeps ownership; the borrower hands the texture back through releaseTarget, which
    // only marks it as free.
    targetPool_.push_back({texture, width, height, true});
    return texture;
}

void SdlPainter::releaseTarget(SDL_Texture* texture) {
    for (PooledTarget& t : targetPool_)
        if (t.texture == texture) t.inUse = false;
}

bool SdlPainter::openLayer(Rect stageRect, int padding, Layer& layer) {
    flush();
    // The layer's result is made from read-back pixels, which a recording of batches cannot
    // reproduce.
    if (recording_) recording_->usable = false;
    int tw = 0, th = 0;
    targetSize(tw, th);
    Rect r = output_.applyToRect(stageRect);
    // The padding is in output pixels and is added on both sides: 4 turns a width of 100 into 108.
    r = {r.x - padding, r.y - padding, r.width + 2.0 * padding, r.height + 2.0 * padding};
    Rect visible{0, 0, double(tw), double(th)};
    // Limits the layer to what can show, which keeps the texture and the later read-back small.
    if (!clips_.empty()) visible = visible.intersected(output_.applyToRect(clips_.back()));
    r = r.intersected(visible);
    // Rounds outwards so that partly covered pixels are kept: 10.3 to 20.2 becomes 10 to 21.
    const int left = static_cast<int>(std::floor(r.left())), top = static_cast<int>(std::floor(r.top()));
    const int right = static_cast<int>(std::ceil(r.right())),
              bottom = static_cast<int>(std::ceil(r.bottom()));
    layer.area = {left, top, right - left, bottom - top};
    if (r.isEmpty() || layer.area.w <= 0 || layer.area.h <= 0 ||
        !(layer.texture = acquireTarget(layer.area.w, layer.area.h))) {
        // Nothing of it can show: everything until the pop is dropped.
        layer.empty = true;
        // The matching popMask or popFilter has to remove this clip again, which it does through
        // popClip.
        clips_.push_back({});
        applyClip();
        return false;
    }
    // Shifts the output so the area's corner lands on the texture's origin: with left 40 and top
    // 30, output pixel (50, 35) is drawn at (10, 5).
    layer.below = enterTarget(layer.texture, output_.then(Matrix::translation(-left, -top)));
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    return true;
}

// The layer's texture must still be the current target, as that is what gets read; the caller
// leaves it afterwards.
PixelBuffer SdlPainter::closeLayer(Layer& layer) {
    flush();
    PixelBuffer pixels = readRenderPixels(renderer_, nullptr);
    // Drawn over transparent black: colours come back multiplied by their coverage.
    unpremultiply(pixels);
    return pixels;
}

void SdlPainter::drawLayerResult(const Layer& layer, PixelBuffer pixels) {
    // The caller has already popped its layer, so the stack size is that layer's own depth. One
    // slot per depth keeps nested results from overwriting each other.
    const size_t depth = layers_.size();
    if (layerResults_.size() <= depth) layerResults_.resize(depth + 1);
    auto& slot = layerResults_[depth];
    if (slot && slot->source()->width() == pixels.width && slot->source()->height() == pixels.height) {
        // Keeps the GPU texture for a result of the same size; upload flushes first if the old
        // pixels are still waiting in the batch.
        slot->source()->setPixels(std::move(pixels));
    } else {
        slot = Texture::fromPixels(std::move(pixels), "offscreen layer");
        // The result is drawn pixel for pixel, so filtering could only blur it.
        slot->source()->smoothing = false;
    }
    // drawRect applies output_ again, so its inverse is put in front; the area then lands on the
    // very pixels it was taken from.
    drawRect(Matrix::translation(layer.area.x, layer.area.y).then(output_.inverted()),
             {0, 0, double(layer.area.w), double(layer.area.h)}, slot.get(), 0xFFFFFF, 1.0);
}

void SdlPainter::pushMask(DisplayNode& mask, const Matrix& maskParentToStage) {
    Layer layer;
    layer.mask = &mask;
    layer.maskParentToStage = maskParentToStage;
    const Matrix maskToStage = mask.transformationMatrix().then(maskParentToStage);
    // The mask's own bounds size the layer, since content outside them would be hidden anyway.
    openLayer(maskToStage.applyToRect(mask.getBounds(&mask)), 0, layer);
    // Pushed even when empty, so that popMask always finds its partner. The layer keeps a bare
    // pointer, so the mask must live until then.
    layers_.push_back(layer);
}

void SdlPainter::popMask() {
    if (layers_.empty() || !layers_.back().mask) {
        logLine("renderer: popMask without a mask");
        return;
    }
    Layer layer = layers_.back();
    layers_.pop_back();
    // Such a layer never entered a target; only its empty clip has to go.
    if (layer.empty) {
        popClip();
        return;
    }
    // The content is read out first because the mask may be drawn into the same texture next.
    PixelBuffer content = closeLayer(layer);
    DisplayNode& mask = *layer.mask;
    const Matrix maskToStage = mask.transformationMatrix().then(layer.maskParentToStage);
    // A new entry has no living node behind it and so fails the check below. The area and output
    // are part of the check because the coverage is stored per layer pixel.
    MaskCache& cache = maskCaches_[&mask];
    const bool valid = cache.life.lock().get() == &mask && cache.version == mask.contentVersion() &&
                       cache.toStage == maskToStage && cache.output == output_ &&
                       cache.area.x == layer.area.x && cache.area.y == layer.area.y &&
                       cache.area.w == layer.area.w && cache.area.h == layer.area.h;
    if (!valid) {
        // Enter the layer afresh: a read-back may leave the renderer's view of the target
        // changed (SDL's software renderer does).
        const Matrix layerOutput = output_;
        leaveTarget(layer.below);
        layer.below = enterTarget(layer.texture, layerOutput);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
        SDL_RenderClear(renderer_);
        mask.render(*this, layer.maskParentToStage, 1.0);
        flush();
        const PixelBuffer drawn = readRenderPixels(renderer_, nullptr);
        cache = MaskCache{
            mask.weak_from_this(), mask.contentVersion(), maskToStage, output_, layer.area, {}, true};
        cache.alpha.resize(drawn.rgba.size() / 4);
        // Only alpha counts as coverage; the mask's colours are discarded.
        for (size_t i = 0; i < cache.alpha.size(); ++i) cache.alpha[i] = drawn.rgba[i * 4 + 3];
    }
    cache.used = true;
    // Both limits are tested because a failed read-back leaves either buffer empty.
    for (size_t i = 0; i < cache.alpha.size() && i * 4 + 3 < content.rgba.size(); ++i) {
        uint8_t& a = content.rgba[i * 4 + 3];
        // Multiplies the two alphas as fractions of 255, rounding to nearest: 200 under coverage
        // 128 gives (25600 + 127) / 255 = 100. Colours stay as they are, being straight.
        a = static_cast<uint8_t>((unsigned(a) * cache.alpha[i] + 127) / 255);
    }
    // Back to the outer target first, since the result is to be drawn there.
    leaveTarget(layer.below);
    releaseTarget(layer.texture);
    drawLayerResult(layer, std::move(content));
}

// Returns true when a stored result was drawn, so the filter need not run. On false it leaves a
// note, and a pushFilter with the same bounds followed by popFilter stores the new result under
// it.
bool SdlPainter::drawCachedFilter(const DisplayNode& node, uint64_t contentVersion, const Rect& stageBounds,
                                  double alpha) {
    auto it = filterCaches_.find(&node);
    if (it != filterCaches_.end()) {
        FilterCache& c = it->second;
        // Alpha is compared because it is already in the stored pixels, which are drawn at full
        // opacity below.
        if (c.life.lock().get() == &node && c.version == contentVersion && c.bounds == stageBounds &&
            c.alpha == alpha && c.output == output_ && c.result) {
            c.used = true;
            drawRect(Matrix::translation(c.area.x, c.area.y).then(output_.inverted()),
                     {0, 0, double(c.area.w), double(c.area.h)}, c.result.get(), 0xFFFFFF, 1.0);
            return true;
        }
    }
    pendingFilters_.push_back({node.weak_from_this(), contentVersion, stageBounds, alpha});
    return false;
}

void SdlPainter::pushFilter(const Filter& filter, const Rect& stageBounds) {
    Layer layer;
    layer.filter = &filter;
    // Equal bounds tie the latest note to this filter; without a match popFilter draws the result
    // but does not cache it.
    layer.pending = !pendingFilters_.empty() && pendingFilters_.back().bounds == stageBounds;
    // The padding leaves room for a filter that spreads past the bounds; a negative value counts
    // as none.
    openLayer(stageBounds, std::max(0, filter.padding()), layer);
    layers_.push_back(layer);
}

void SdlPainter::popFilter() {
    if (layers_.empty() || !layers_.back().filter) {
        logLine("renderer: popFilter without a filter");
        return;
    }
    Layer layer = layers_.back();
    layers_.pop_back();
    PendingFilter pending;
    // Taken off even when the layer is empty, so that an outer filter does not pick up this note.
    if (layer.pending) {
        pending = pendingFilters_.back();
        pendingFilters_.pop_back();
    }
    if (layer.empty) {
        popClip();
        return;
    }
    PixelBuffer pixels = closeLayer(layer);
    // Filters get straight colours, as closeLayer has already undone the multiplication by alpha.
    layer.filter->apply(pixels);
    leaveTarget(layer.below);
    releaseTarget(layer.texture);
    auto node = pending.node.lock();
    // No node means there was no note, or the node has died since; the result is then drawn once
    // through the shared slot for this depth.
    if (!node) {
        drawLayerResult(layer, std::move(pixels));
        return;
    }
    FilterCache& c = filterCaches_[node.get()];
    if (c.result && c.result->source()->width() == pixels.width &&
        c.result->source()->height() == pixels.height) {
        // Keeps the cached texture object, so an animated filter of constant size need not make a
        // new one each time.
        c.result->source()->setPixels(std::move(pixels));
    } else {
        c.result = Texture::fromPixels(std::move(pixels), "filtered node");
        c.result->source()->smoothing = false;
    }
    c.life = node;
    c.version = pending.version;
    c.bounds = pending.bounds;
    c.alpha = pending.alpha;
    // Read after leaveTarget, so this is the outer output, the one drawCachedFilter will compare
    // with.
    c.output = output_;
    c.area = layer.area;
    c.used = true;
    drawRect(Matrix::translation(c.area.x, c.area.y).then(output_.inverted()),
             {0, 0, double(c.area.w), double(c.area.h)}, c.result.get(), 0xFFFFFF, 1.0);
}

}  // namespace vexel
