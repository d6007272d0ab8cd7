/*
 * Turns a font face into a single page of painted glyphs plus the metrics to set them. Each
 * character is rendered by FreeType to coverage masks, and the masks are painted into a small
 * canvas in the order shadow, outline, fill. The canvases go to the atlas packer under names made
 * from the code points, and the same names bring the packed rectangles back to the glyphs. Kerning
 * is read last, for the characters that were loaded. Positions are in pen coordinates with y
 * growing downwards until the offsets are stored.
 */
#include "tools/font-baker/lib/FontBaker.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>

#include "tools/picture-compiler/lib/AtlasPacker.h"

namespace nestora::fonts {
namespace {

using art::Image;

/// A coverage mask with its top-left corner in pen coordinates (y grows downwards, 0 = baseline).
struct Mask {
    int left = 0, top = 0, width = 0, height = 0;
    // One byte a pixel, row after row with no padding, so pixel (x, y) is at y * width + x.
    std::vector<uint8_t> alpha;
};

// The glyph passed in stays alive, because the destroy flag is 0; only the bitmap made here is
// freed. The caller can still stroke or release its glyph afterwards.
std::optional<Mask> rasterize(FT_Glyph glyph) {
    FT_Glyph copy = glyph;
    if (FT_Glyph_To_Bitmap(&copy, FT_RENDER_MODE_NORMAL, nullptr, 0) != 0) return std::nullopt;
    auto* bg = reinterpret_cast<FT_BitmapGlyph>(copy);
    Mask m;
    m.left = bg->left;
    // FreeType counts a bitmap's top upwards from the baseline, so 18 becomes -18 here.
    m.top = -bg->top;
    m.width = static_cast<int>(bg->bitmap.width);
    m.height = static_cast<int>(bg->bitmap.rows);
    m.alpha.resize(static_cast<size_t>(m.width) * m.height);
    // Copied pixel by pixel because FreeType's rows are `pitch` bytes apart, which may be more
    // than the width.
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x)
            m.alpha[static_cast<size_t>(y) * m.width + x] = bg->bitmap.buffer[y * bg->bitmap.pitch + x];
    FT_Done_Glyph(copy);
    return m;
}

// Colours are packed as RGBA: shift 24 is red, 16 green, 8 blue and 0 alpha. The cast drops the
// higher channels.
uint8_t channel(uint32_t rgba, int shift) {
    return static_cast<uint8_t>(rgba >> shift);
}

uint32_t mix(uint32_t a, uint32_t b, double t) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        double v = channel(a, shift) * (1.0 - t) + channel(b, shift) * t;
        out |= static_cast<uint32_t>(std::lround(v)) << shift;
    }
    return out;
}

// Paints a mask onto the canvas in one colour, or in the gradient between top and bottom.
void paint(Image& canvas, int originX, int originY, const Mask& m, int dx, int dy, uint32_t top,
           uint32_t bottom, double gradTop, double gradBottom) {
    Image layer(m.width, m.height);
    for (int y = 0; y < m.height; ++y) {
        // The colour is taken at the middle of the pixel row, hence the half. Rows beyond either
        // end of the gradient keep the end colour.
        double py = m.top + y + dy + 0.5;
        double t = std::clamp((py - gradTop) / (gradBottom - gradTop), 0.0, 1.0);
        uint32_t c = top == bottom ? top : mix(top, bottom, t);
        for (int x = 0; x < m.width; ++x) {
            uint8_t* d = layer.pixel(x, y);
            d[0] = channel(c, 24);
            d[1] = channel(c, 16);
            d[2] = channel(c, 8);
            d[3] = static_cast<uint8_t>(
                (channel(c, 0) * m.alpha[static_cast<size_t>(y) * m.width + x] + 127) / 255);
        }
    }
    // The origin is the pen position of the canvas corner. With the origin at -1, a body at left 1
    // lands in column 2, and its shadow shifted by -2 in column 0.
    canvas.blendFrom(layer, m.left + dx - originX, m.top + dy - originY);
}

struct FtLibrary {
    FT_Library lib = nullptr;
    FtLibrary() { FT_Init_FreeType(&lib); }
    ~FtLibrary() {
        if (lib) FT_Done_FreeType(lib);
    }
};

std::string idName(uint32_t id) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%06X", id);
    return buf;
}

}  // namespace

// Characters that the face lacks or FreeType cannot load are left out without an error, so the
// result may hold fewer glyphs than the charset.
std::optional<BakedFont> FontBaker::bake(const FontStyle& style, double scale,
                                         const std::vector<uint32_t>& charset, std::string& error,
                                         int maxPage) {
    FtLibrary ft;
    if (!ft.lib) {
        error = "FreeType did not start";
        return std::nullopt;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(ft.lib, style.face.c_str(), 0, &face) != 0) {
        error = "cannot read the font face " + style.face;
        return std::nullopt;
    }
    // Declared after `ft`, so the face is released before the library on each return below.
    std::unique_ptr<FT_FaceRec_, decltype(&FT_Done_Face)> faceGuard(face, &FT_Done_Face);
    double px = style.size * scale;
    // At 72 dpi a point is a pixel, and FreeType takes sizes in 64ths, so 24 pixels are passed as
    // 1536.
    FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(px * 64)), 72, 72);
    double outline = style.outlineWidth * scale;
    int sx = static_cast<int>(std::lround(style.shadowX * scale));
    int sy = static_cast<int>(std::lround(style.shadowY * scale));
    // An offset that rounds to 0 both ways drops the shadow: 1 pixel at scale 0.4 becomes 0.
    bool shadow = channel(style.shadowColor, 0) != 0 && (sx != 0 || sy != 0);
    double ascender = face->size->metrics.ascender / 64.0;
    double descender = face->size->metrics.descender / 64.0;
    int pad = static_cast<int>(std::ceil(outline));
    // The gradient spans the capital letters: from cap height down to the baseline.
    double gradTop = -0.73 * px - outline, gradBottom = outline;

    FT_Stroker stroker = nullptr;
    if (outline > 0) {
        FT_Stroker_New(ft.lib, &stroker);
        FT_Stroker_Set(stroker, static_cast<FT_Fixed>(std::lround(outline * 64)), FT_STROKER_LINECAP_ROUND,
                       FT_STROKER_LINEJOIN_ROUND, 0);
    }

    BakedFont font;
    font.name = style.name;
    font.size = static_cast<int>(std::lround(px));
    font.base = static_cast<int>(std::lround(ascender)) + pad;
    // The descender is negative below the baseline: ascender 20, descender -5 and pad 2 give 20 +
    // 5 + 4 = 29.
    font.lineHeight = static_cast<int>(std::lround(ascender - descender)) + 2 * pad;
    font.pageFile = style.name + ".png";

    std::vector<art::PackInput> inputs;
    std::map<uint32_t, FT_UInt> indexOf;
    std::vector<uint32_t> sorted = charset;
    std::sort(sorted.begin(), sorted.end());
    // A repeated character would give two regions of one name. The sorted order is also what
    // BakedFont::glyph() relies on.
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    for (uint32_t cp : sorted) {
        FT_UInt index = FT_Get_Char_Index(face, cp);
        if (index == 0) continue;  // the face lacks it; the label shows nothing for it
        if (FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0) continue;
        FT_Glyph glyph = nullptr;
        if (FT_Get_Glyph(face->glyph, &glyph) != 0) continue;
        BakedGlyph g;
        g.id = cp;
        // The outline widens the step once: an advance of 12.5 with an outline of 2 gives 14.5,
        // stored as 15.
        g.xadvance = static_cast<int>(std::lround(face->glyph->advance.x / 64.0 + outline));
        auto fill = rasterize(glyph);
        std::optional<Mask> border;
        if (stroker) {
            FT_Glyph stroked = glyph;
            if (FT_Glyph_Copy(glyph, &stroked) == 0) {
                // Strokes the outer border, giving the letter's whole grown shape; the fill
                // painted later covers its middle. On success the copy is replaced and the old one
                // freed, so one FT_Done_Glyph is right either way.
                if (FT_Glyph_StrokeBorder(&stroked, stroker, 0, 1) == 0) border = rasterize(stroked);
                FT_Done_Glyph(stroked);
            }
        }
        FT_Done_Glyph(glyph);
        indexOf[cp] = index;
        // Blank characters such as the space keep their advance and an empty rectangle but are not
        // packed.
        if (!fill || fill->width == 0 || fill->height == 0) {
            font.glyphs.push_back(g);
            continue;
        }
        const Mask& body = border ? *border : *fill;
        int left = body.left, top = body.top, right = body.left + body.width, bottom = body.top + body.height;
        // Widens the box to hold both body and shadow. A body from 1 to 11 with sx = -2 gives -1
        // to 11, a canvas 12 wide.
        if (shadow) {
            left = std::min(left, body.left + sx);
            top = std::min(top, body.top + sy);
            right = std::max(right, body.left + body.width + sx);
            bottom = std::max(bottom, body.top + body.height + sy);
        }
        Image canvas(right - left, bottom - top);
        // With equal colours the gradient is not used; 0 and 1 merely keep its division away from
        // zero.
        if (shadow) paint(canvas, left, top, body, sx, sy, style.shadowColor, style.shadowColor, 0, 1);
        if (border) paint(canvas, left, top, *border, 0, 0, style.outlineColor, style.outlineColor, 0, 1);
        paint(canvas, left, top, *fill, 0, 0, style.fillTop, style.fillBottom, gradTop, gradBottom);
        g.xoffset = left + pad;
        // Offsets count from the top of the line, so the baseline distance is added to the pen
        // position.
        g.yoffset = top + font.base;
        font.glyphs.push_back(g);
        inputs.push_back(
            {idName(cp), std::move(canvas), {0, 0, right - left, bottom - top}, right - left, bottom - top});
    }
    if (stroker) FT_Stroker_Done(stroker);

    auto page = art::AtlasPacker::pack(std::move(inputs), maxPage);
    if (!page) {
        error = "the glyphs of " + style.name + " do not fit on a page of " + std::to_string(maxPage);
        return std::nullopt;
    }
    std::map<std::string, art::PixelRect> placed;
    for (const auto& r : page->regions) placed[r.name] = r.rect;
    for (auto& g : font.glyphs) {
        auto it = placed.find(idName(g.id));
        if (it != placed.end()) g.rect = it->second;
    }
    page->image.bleedIntoClear(2);
    font.page = std::move(page->image);
    font.pageWidth = font.page.width();
    font.pageHeight = font.page.height();

    if (FT_HAS_KERNING(face)) {
        // Tries each ordered pair, so the work grows with the square of the set: 298 characters
        // mean 88804 lookups. The map's order leaves the pairs sorted by (first, second).
        for (const auto& [a, ia] : indexOf) {
            for (const auto& [b, ib] : indexOf) {
                FT_Vector k;
                if (FT_Get_Kerning(face, ia, ib, FT_KERNING_UNFITTED, &k) != 0) continue;
                // Unfitted kerning is in 64ths of a pixel: -40 rounds to -1 and is kept, -20
                // rounds to 0 and is dropped.
                int amount = static_cast<int>(std::lround(k.x / 64.0));
                if (amount != 0) font.kernings.push_back({a, b, amount});
            }
        }
    }
    return font;
}

}  // namespace nestora::fonts
