/*
 * Renders a label's text on the CPU into a pixel box and shows it as a child image. The part key
 * picks the cache slot and, for some keys, also fixes the size, colour or effect.
 * createRasterText() asks the cache, shared by all labels, and calls draw() only on a mismatch;
 * showTexture() then swaps the child image. A label that lost its image by leaving the stage needs
 * its text set again to show it.
 */
#include "game/gui/dialogs/fonts/RasterText.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "vexel/events/EventType.h"
#include "vexel/runtime/TestReset.h"
#include "vexel/text/VectorText.h"

namespace nestora {

namespace {

// A texture with the inputs it was drawn from; all of them must match before it is reused.
struct CacheEntry {
    std::shared_ptr<vexel::Texture> texture;
    std::string text;
    int size = 0;
    int width = 0;
    int height = 0;
    uint32_t color = 0;
};

std::map<std::string, CacheEntry>& cache() {
    static std::map<std::string, CacheEntry> entries;
    return entries;
}

std::string fontPath() {
    if (auto jp = vexel::VectorText::japaneseFontPath()) return *jp;
    return vexel::VectorText::latinFontPath(true);
}

}  // namespace

// Box sides below 1 are raised to 1, so draw() gets no zero or negative buffer side. The size is
// kept as given and raised only when drawing.
RasterText::RasterText(std::string key, int width, int height, int size, uint32_t color)
    : key_(std::move(key)),
      width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      size_(size),
      color_(color) {
    addEventListener(
        vexel::EventType::RemovedFromStage,
        [this](vexel::Event&) {
            if (isMustRemove) dropImage();
        },
        this);
}

void RasterText::resetCache() {
    cache().clear();
}
size_t RasterText::cacheSize() {
    return cache().size();
}

bool RasterText::isTitle() const {
    static const char* titles[] = {"TEXT_TITLES",   "TEXT_READY", "TEXT_GO",
                                   "TEXT_SHABLON2", "TEXT_TOP",   "popup"};
    return std::any_of(std::begin(titles), std::end(titles), [this](const char* t) { return key_ == t; });
}

// Fixed sizes beat the given one: with a given size of 30, "TEXT_TITLES" draws at 70, "TEXT_EGGS"
// at 22 and "TEXT_MONEY" at 30.
int RasterText::drawnSize() const {
    if (key_ == "TEXT_TITLES") return 70;
    if (key_ == "TEXT_EGGS" || key_ == "TEXT_EGGS2") return 22;
    return size_;
}

uint32_t RasterText::drawnColor() const {
    return isTitle() ? 0xFF6600 : color_;
}

void RasterText::createRasterText(const std::string& text) {
    text_ = text;
    auto& entries = cache();
    auto it = entries.find(key_);
    // The effective size and colour are compared, so two titles that differ only in their given
    // colour share one drawing.
    if (it != entries.end() && it->second.text == text && it->second.size == drawnSize() &&
        it->second.width == width_ && it->second.height == height_ && it->second.color == drawnColor()) {
        showTexture(it->second.texture);
        return;
    }
    auto texture = draw(text);
    // Replacing the entry lets go of the old texture: labels still showing it hold their own.
    entries[key_] = CacheEntry{texture, text, drawnSize(), width_, height_, drawnColor()};
    showTexture(texture);
}

void RasterText::setText(const std::string& text) {
    dropImage();
    createRasterText(text);
}

std::shared_ptr<vexel::Texture> RasterText::draw(const std::string& text) const {
    vexel::VectorTextStyle style;
    style.fontPath = fontPath();
    style.size = std::max(drawnSize(), 1);
    style.rgb = drawnColor();
    style.boxWidth = width_;
    style.align = vexel::HAlign::Center;
    if (isTitle()) {
        style.glow = vexel::TextGlow{0xFFFFFF, 1, 10, 10};
    } else {
        // A shadow at distance 2 and 45 degrees: 2 * 0.7071 is about 1.41 along each axis.
        double d = 2 * std::cos(45 * 3.14159265358979 / 180);
        style.shadow = vexel::TextShadow{d, d, 0x000000, 0.9, 4, 1};
    }
    vexel::PixelBuffer box(width_, height_);
    auto image = vexel::VectorText::render(text, style);
    // A failed or empty render leaves the box untouched, and the texture made from it is cached
    // like any other.
    if (image && !image->pixels.empty()) {
        int top = height_ / 2 - image->textHeight / 2;
        // The text's own box starts at (0, top) of the label; the effects may spill over.
        int ox = -image->textX;
        // In a box 50 high, text 20 high gives top = 25 - 10 = 15. If the text starts at row 4 of
        // the image, oy is 11, so the image's row 4 lands on row 15.
        int oy = top - image->textY;
        for (int y = 0; y < image->pixels.height; ++y) {
            int ty = y + oy;
            // Cuts off effects and oversized text at the box edge, which keeps the copy below
            // inside the buffer.
            if (ty < 0 || ty >= height_) continue;
            for (int x = 0; x < image->pixels.width; ++x) {
                int tx = x + ox;
                if (tx < 0 || tx >= width_) continue;
                std::copy_n(image->pixels.at(x, y), 4, box.at(tx, ty));
            }
        }
    }
    return vexel::Texture::fromPixels(std::move(box), "raster:" + key_);
}

void RasterText::showTexture(std::shared_ptr<vexel::Texture> texture) {
    // The old image goes before the null test, so a null texture leaves the label empty.
    dropImage();
    if (!texture) return;
    image_ = std::make_shared<vexel::ImageNode>(std::move(texture));
    addChild(image_);
}

void RasterText::dropImage() {
    if (!image_) return;
    removeChild(image_.get());
    image_->dispose();
    image_.reset();
}

namespace {
const vexel::TestReset resetsRasterText{vexel::ResetStage::Services, &RasterText::resetCache};
}  // namespace

}  // namespace nestora
