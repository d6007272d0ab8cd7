/*
 * Measures and rasterises single lines by turning a control's style into a vector-font style and
 * handing it to VectorText. One shared engine slot serves the callers; it is filled on first use
 * and can be exchanged at run time.
 */
#include "vexel/native/NativeTextEngine.h"

#include <cmath>

#include "vexel/text/VectorText.h"

namespace vexel {

namespace {

std::shared_ptr<NativeTextEngine>& installed() {
    static std::shared_ptr<NativeTextEngine> engine;
    return engine;
}

VectorTextStyle vectorStyle(const NativeTextStyle& style) {
    VectorTextStyle v;
    v.fontPath = style.fontPath.empty() ? VectorText::latinFontPath(style.bold) : style.fontPath;
    v.size = style.size;
    v.rgb = 0xFFFFFF;
    // The platform face has a real bold file; a chosen file is emboldened by the rasteriser.
    v.bold = style.bold && !style.fontPath.empty();
    v.boxWidth = 0;
    v.align = HAlign::Left;
    return v;
}

}  // namespace

NativeTextEngine& NativeTextEngine::instance() {
    auto& engine = installed();
    // Filling the slot here is what lets setInstance(nullptr) bring the vector engine back. The
    // returned reference holds no ownership, so fetch it again after a setInstance.
    if (!engine) engine = std::make_shared<VectorTextEngine>();
    return *engine;
}

void NativeTextEngine::setInstance(std::shared_ptr<NativeTextEngine> engine) {
    installed() = std::move(engine);
}

double VectorTextEngine::lineWidth(std::string_view utf8, const NativeTextStyle& style) {
    return VectorText::measureLine(std::string(utf8), vectorStyle(style)).value_or(0);
}

double VectorTextEngine::lineHeight(const NativeTextStyle& style) {
    if (auto skip = VectorText::lineSkip(vectorStyle(style))) return *skip;
    // Without a font metric the slot is estimated from the size: 12 gives 14.4, rounded up to 15.
    return std::ceil(style.size * 1.2);
}

std::shared_ptr<Texture> VectorTextEngine::renderLine(const std::string& utf8, const NativeTextStyle& style) {
    if (utf8.empty()) return nullptr;
    auto image = VectorText::render(utf8, vectorStyle(style));
    if (!image || image->pixels.empty()) return nullptr;
    return Texture::fromPixels(std::move(image->pixels), "native text");
}

}  // namespace vexel
