/*
 * Rasterises text through SDL_ttf and composes it with blurred silhouettes for shadow and glow.
 * Drawing and measuring both fetch their font from openFont, which starts the font engine on first
 * use and keeps open fonts in one process-wide cache. Failures go through fail, which logs them
 * and fills the caller's message, and the caller then gets an empty optional. The cached fonts
 * stay valid until reset closes them, after which the next call starts the engine again.
 */
#include "vexel/text/VectorText.h"
#include "vexel/runtime/TestReset.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>

#include "vexel/runtime/LogSink.h"
#include "vexel/textures/PixelFilters.h"

namespace vexel {

namespace {

// Sizes and box widths are clamped into these ranges, not refused: a size of 0 draws at 1, and a
// box of 10000 wraps at 8192.
constexpr int kMinSize = 1, kMaxSize = 512, kMaxBox = 8192;

struct Engine {
    bool started = false;
    // Keyed by path and size, because a font is opened at one size. Bold is not part of the key,
    // so bold and normal text share a handle.
    std::map<std::pair<std::string, int>, TTF_Font*> fonts;
};

Engine& engine() {
    static Engine e;
    return e;
}

bool fail(std::string* error, const std::string& message) {
    logLine("[VectorText] " + message);
    if (error) *error = message;
    return false;
}

TTF_Font* openFont(const std::string& path, int size, std::string* error) {
    Engine& e = engine();
    if (!e.started) {
        if (TTF_Init() != 0) {
            fail(error, std::string("font engine failed: ") + TTF_GetError());
            return nullptr;
        }
        e.started = true;
    }
    // Only successful opens are stored, so a path that failed is tried again on the next call, for
    // instance after the font has been installed.
    auto key = std::make_pair(path, size);
    if (auto it = e.fonts.find(key); it != e.fonts.end()) return it->second;
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) {
        fail(error, "font file not found: " + path);
        return nullptr;
    }
    TTF_Font* font = TTF_OpenFontIndex(path.c_str(), size, 0);
    if (font == nullptr) {
        fail(error, "cannot open font " + path + ": " + TTF_GetError());
        return nullptr;
    }
    e.fonts[key] = font;
    return font;
}

// Returns an empty buffer when the conversion fails, which render checks for. Rows are copied one
// by one because the surface's pitch may be larger than width * 4. The caller keeps ownership of
// the surface passed in.
PixelBuffer surfaceToPixels(SDL_Surface* surface) {
    PixelBuffer out;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (rgba == nullptr) return out;
    out = PixelBuffer(rgba->w, rgba->h);
    const auto* src = static_cast<const uint8_t*>(rgba->pixels);
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(out.at(0, y), src + static_cast<size_t>(rgba->pitch) * y,
                    static_cast<size_t>(rgba->w) * 4);
    }
    SDL_FreeSurface(rgba);
    return out;
}

int ttfAlign(HAlign a) {
    switch (a) {
        case HAlign::Left:
            return TTF_WRAPPED_ALIGN_LEFT;
        case HAlign::Right:
            return TTF_WRAPPED_ALIGN_RIGHT;
        case HAlign::Center:
            break;
    }
    return TTF_WRAPPED_ALIGN_CENTER;
}

}  // namespace

std::optional<VectorTextImage> VectorText::render(const std::string& text, const VectorTextStyle& style,
                                                  std::string* error) {
    const int size = std::clamp(style.size, kMinSize, kMaxSize);
    const int box = std::clamp(style.boxWidth, 0, kMaxBox);
    TTF_Font* font = openFont(style.fontPath, size, error);
    if (font == nullptr) return std::nullopt;
    // Tested after the font is opened, so a missing font is reported even for an empty text.
    if (text.empty()) return VectorTextImage{};

    // Style and alignment stay set on the shared font from one call to the next, so they must be
    // set again before each use.
    TTF_SetFontStyle(font, style.bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
    TTF_SetFontWrappedAlign(font, ttfAlign(style.align));
    // The narrowing casts keep the low byte of each shift: 0x336699 gives 0x33, 0x66 and 0x99.
    const SDL_Color colour{static_cast<Uint8>(style.rgb >> 16), static_cast<Uint8>(style.rgb >> 8),
                           static_cast<Uint8>(style.rgb), 255};
    SDL_Surface* surface =
        TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), colour, static_cast<Uint32>(box));
    if (surface == nullptr) {
        fail(error, std::string("cannot draw text: ") + TTF_GetError());
        return std::nullopt;
    }
    PixelBuffer drawn = surfaceToPixels(surface);
    SDL_FreeSurface(surface);
    if (drawn.empty()) {
        fail(error, "cannot convert the drawn text");
        return std::nullopt;
    }

    // Place the text in its box, aligned, leaving room for the effects on every side.
    const int textWidth = std::max(box, drawn.width);
    // The drawn surface can be narrower than the box, so the block is moved as a whole: 120 pixels
    // drawn in a box of 200 shift by 40 when centred and by 80 when set right. With a box of 0 the
    // shift is 0.
    int shift = 0;
    if (style.align == HAlign::Center) shift = (textWidth - drawn.width) / 2;
    if (style.align == HAlign::Right) shift = textWidth - drawn.width;
    PixelBuffer textOnly(textWidth, drawn.height);
    drawOver(textOnly, drawn, shift, 0);

    // One margin serves all four sides and is the larger of what the effects need. A glow with
    // blur 10 asks for 11, a shadow with blur 4 moved by (2, 2) asks for 4 + 1 + 2 = 7, so
    // together they get 11.
    int margin = 0;
    if (style.glow) margin = std::max(margin, static_cast<int>(std::ceil(style.glow->blur)) + 1);
    if (style.shadow) {
        const int reach =
            static_cast<int>(std::ceil(style.shadow->blur)) + 1 +
            static_cast<int>(std::ceil(std::max(std::abs(style.shadow->dx), std::abs(style.shadow->dy))));
        margin = std::max(margin, reach);
    }

    VectorTextImage image;
    image.pixels = PixelBuffer(textWidth + 2 * margin, drawn.height + 2 * margin);
    image.textX = margin;
    image.textY = margin;
    image.textWidth = textWidth;
    image.textHeight = drawn.height;
    // Drawing order is stacking order: shadow lowest, glow over it, text on top. The silhouettes
    // are given the margin themselves, so they are placed without it, while the plain text is
    // moved in by it.
    if (style.shadow) {
        const auto& s = *style.shadow;
        PixelBuffer shade = silhouette(textOnly, s.rgb, s.alpha, s.blur, s.strength, margin);
        drawOver(image.pixels, shade, static_cast<int>(std::lround(s.dx)),
                 static_cast<int>(std::lround(s.dy)));
    }
    if (style.glow) {
        const auto& g = *style.glow;
        drawOver(image.pixels, silhouette(textOnly, g.rgb, g.alpha, g.blur, g.strength, margin), 0, 0);
    }
    drawOver(image.pixels, textOnly, margin, margin);
    return image;
}

std::optional<int> VectorText::measureLine(const std::string& text, const VectorTextStyle& style,
                                           std::string* error) {
    TTF_Font* font = openFont(style.fontPath, std::clamp(style.size, kMinSize, kMaxSize), error);
    if (font == nullptr) return std::nullopt;
    if (text.empty()) return 0;
    // Bold changes glyph widths, so the style has to match the one render would set before the
    // text is measured.
    TTF_SetFontStyle(font, style.bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) {
        fail(error, std::string("cannot measure text: ") + TTF_GetError());
        return std::nullopt;
    }
    return w;
}

std::optional<int> VectorText::lineSkip(const VectorTextStyle& style, std::string* error) {
    TTF_Font* font = openFont(style.fontPath, std::clamp(style.size, kMinSize, kMaxSize), error);
    if (font == nullptr) return std::nullopt;
    TTF_SetFontStyle(font, style.bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
    // Takes the larger of the two metrics, so that the lines are never set closer than the font's
    // height.
    return std::max(TTF_FontLineSkip(font), TTF_FontHeight(font));
}

std::string VectorText::latinFontPath(bool bold) {
    return bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
                : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

std::optional<std::string> VectorText::japaneseFontPath(std::string* error) {
    static const char* const kPlaces[] = {
        "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
        "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc",
        "/usr/share/fonts/truetype/noto/NotoSansCJK-Regular.ttc",
        "/usr/share/fonts/noto-cjk/NotoSansCJK-Regular.ttc",
        "/usr/share/fonts/google-noto-cjk/NotoSansCJK-Regular.ttc",
    };
    std::error_code ec;
    // The first path that exists wins, so the order of the list is the order of preference. The
    // error_code overload keeps an unreadable path from throwing.
    for (const char* place : kPlaces) {
        if (std::filesystem::is_regular_file(place, ec)) return std::string(place);
    }
    fail(error, "no Japanese font installed (install the package fonts-noto-cjk)");
    return std::nullopt;
}

void VectorText::reset() {
    Engine& e = engine();
    // Fonts must be closed while the engine still runs, so TTF_Quit comes after the loop. The map
    // is emptied too, or openFont would hand out closed fonts.
    for (auto& [key, font] : e.fonts) TTF_CloseFont(font);
    e.fonts.clear();
    if (e.started) TTF_Quit();
    e.started = false;
}

namespace {
const TestReset resetsVectorText{ResetStage::Platform, &VectorText::reset};
}  // namespace

}  // namespace vexel
