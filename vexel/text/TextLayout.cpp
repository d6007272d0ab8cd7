/*
 * Turns UTF-8 text into placed glyph pictures. layoutText() splits the text into paragraphs of
 * glyphs once, then measure() breaks them into lines at a given scale with LineBuilder. When the
 * result is too big and autoScale is set, shrinkToFit() repeats the measuring at smaller sizes.
 * The last measured lines are then aligned and placed. Glyph pointers lead into the font
 * throughout, so the font must not change during the call.
 */
#include "vexel/text/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "vexel/text/Utf8.h"

namespace vexel {

namespace {

// A line of glyphs as measured at one size: each glyph with its pen position.
struct Line {
    std::vector<const BitmapGlyph*> glyphs;
    // Scaled positions from the left end of the line, kerning included, one for each entry of
    // glyphs.
    std::vector<double> pens;
    double width = 0;  // pen after the last glyph that is not a space
};

struct Measured {
    std::vector<Line> lines;
    double widest = 0;
    double height = 0;
};

// Paragraphs of glyphs; characters the font cannot show are dropped here once.
std::vector<std::vector<const BitmapGlyph*>> paragraphs(const BitmapFont& font, const std::string& text) {
    // Starting with one paragraph means that empty text still gives one empty line.
    std::vector<std::vector<const BitmapGlyph*>> out(1);
    const auto cps = decodeUtf8(text);
    for (size_t i = 0; i < cps.size(); ++i) {
        char32_t cp = cps[i];
        // In a CR LF pair only the LF breaks the line, so the pair counts once, while a CR alone
        // breaks it too.
        if (cp == U'\r' && i + 1 < cps.size() && cps[i + 1] == U'\n') continue;
        if (cp == U'\n' || cp == U'\r') {
            out.emplace_back();
            continue;
        }
        if (const BitmapGlyph* g = font.glyphOrFallback(cp)) out.back().push_back(g);
    }
    return out;
}

bool isSpace(const BitmapGlyph* g) {
    return g->id == U' ' || g->id == U'\t';
}

// Collects one line and its pen position. Unscaled font measures go in and scaled positions come
// out.
class LineBuilder {
public:
    LineBuilder(const BitmapFont& font, double scale, bool kerning)
        : font_(font), scale_(scale), kerning_(kerning) {}

    // How far push() would move the pen for this glyph, so a caller can test the width first. An
    // advance of 10 with kerning -1 at scale 2 gives 18.
    double advanceOf(const BitmapGlyph* g) const {
        double k = (kerning_ && !line_.glyphs.empty()) ? font_.kerning(line_.glyphs.back()->id, g->id) : 0;
        return (k + g->xAdvance) * scale_;
    }
    double kerningBefore(const BitmapGlyph* g) const {
        return (kerning_ && !line_.glyphs.empty()) ? font_.kerning(line_.glyphs.back()->id, g->id) * scale_
                                                   : 0;
    }
    void push(const BitmapGlyph* g) {
        double k = kerningBefore(g);
        line_.pens.push_back(pen_ + k);
        line_.glyphs.push_back(g);
        pen_ += k + g->xAdvance * scale_;
        // Spaces move the pen but leave the width alone, so trailing spaces count neither for
        // fitting nor for alignment. Spaces inside the line are included as soon as another glyph
        // follows.
        if (!isSpace(g)) line_.width = pen_;
    }
    bool empty() const { return line_.glyphs.empty(); }
    double pen() const { return pen_; }
    const Line& line() const { return line_; }
    Line take() {
        Line out = std::move(line_);
        line_ = Line{};
        pen_ = 0;
        return out;
    }
    // Cuts the line at its last space: the space goes, the glyphs after it start the next line.
    bool breakAtLastSpace(std::vector<Line>& done) {
        auto& gs = line_.glyphs;
        // Ends as the index just after the last space, or 0 when there is none. For "ab cd" it is
        // 3: two glyphs are kept, the space at index 2 is dropped and two move on.
        size_t at = gs.size();
        while (at > 0 && !isSpace(gs[at - 1])) --at;
        if (at == 0) return false;
        std::vector<const BitmapGlyph*> rest(gs.begin() + static_cast<long>(at), gs.end());
        std::vector<const BitmapGlyph*> kept(gs.begin(), gs.begin() + static_cast<long>(at) - 1);
        line_ = Line{};
        pen_ = 0;
        // Both halves go through push() again because pens and width must be rebuilt. The first
        // glyph of the new line starts at 0 and loses its kerning with the space before it.
        for (auto* g : kept) push(g);
        done.push_back(take());
        for (auto* g : rest) push(g);
        return true;
    }

private:
    const BitmapFont& font_;
    double scale_;
    bool kerning_;
    Line line_;
    double pen_ = 0;
};

Measured measure(const BitmapFont& font, const std::vector<std::vector<const BitmapGlyph*>>& paras,
                 double scale, double width, const TextFormat& format) {
    Measured m;
    // A width of zero or less means no limit, so lines then end only at line breaks in the text.
    const bool wrap = format.wordWrap && width > 0;
    for (const auto& para : paras) {
        LineBuilder b(font, scale, format.kerning);
        for (const BitmapGlyph* g : para) {
            // Spaces may run past the edge without causing a break. The first glyph of a line is
            // always accepted, so a glyph wider than the box gets its own line and the loop moves
            // on.
            if (wrap && !isSpace(g) && !b.empty() && b.pen() + b.advanceOf(g) > width) {
                // With advances of 10 and width 45, "ab cd" reaches pen 40 and d would make it 50,
                // so the line breaks at the space and d joins c. Without a space, or when the
                // carried part still has no room, the word is cut before this glyph.
                if (!b.breakAtLastSpace(m.lines) || (!b.empty() && b.pen() + b.advanceOf(g) > width)) {
                    m.lines.push_back(b.take());
                }
            }
            b.push(g);
        }
        // Done even when the line is empty, so a blank paragraph keeps its height.
        m.lines.push_back(b.take());
    }
    const double lineHeight = font.lineHeight() * scale;
    for (const auto& l : m.lines) m.widest = std::max(m.widest, l.width);
    const auto n = static_cast<double>(m.lines.size());
    // Leading lies only between lines: three lines of 20 with leading 4 are 68 high.
    m.height = n * lineHeight + (n - 1) * format.leading;
    return m;
}

bool fits(const Measured& m, double width, double height) {
    // Keeps a rounding error from failing text that fills the box exactly.
    constexpr double kSlack = 1e-9;
    return (width <= 0 || m.widest <= width + kSlack) && (height <= 0 || m.height <= height + kSlack);
}

// The largest of size, size - 1, size - 2, ... (never below 1) at which the text fits, found
// by halving the steps: a few dozen measures whatever the size, where stepping down one
// point at a time would take millions (or never end, once a step no longer changes a huge size).
void shrinkToFit(const BitmapFont& font, const std::vector<std::vector<const BitmapGlyph*>>& paras,
                 double width, double height, const TextFormat& format, double& size, Measured& m) {
    constexpr int kMaxSteps = 80;
    const double from = size;
    auto sizeAt = [from](double steps) { return std::max(1.0, from - steps); };
    // Rounded up so that the last step reaches size 1 for fractional sizes too: from 12.5 it is 12
    // steps, and sizeAt() lifts the resulting 0.5 to 1.
    double fitting = std::ceil(from - 1);  // steps to size 1, which is taken whether it fits or not
    // The caller has already found that the full size does not fit, so 0 steps counts as failing.
    // The answer stays above failing and at or below fitting. From size 20 the range is 0 to 19
    // and the first try is 9 steps, size 11.
    double failing = 0;
    Measured best = measure(font, paras, sizeAt(fitting) / font.size(), width, format);
    for (int i = 0; i < kMaxSteps && fitting - failing > 1; ++i) {
        const double mid = std::floor(failing + (fitting - failing) / 2);
        // For huge sizes a double may have no whole number left between the two bounds, and the
        // search ends there.
        if (mid <= failing || mid >= fitting) break;
        Measured tried = measure(font, paras, sizeAt(mid) / font.size(), width, format);
        if (fits(tried, width, height)) {
            fitting = mid;
            best = std::move(tried);
        } else {
            failing = mid;
        }
    }
    // Size and lines are handed back together, so they describe the same measurement.
    size = sizeAt(fitting);
    m = std::move(best);
}

}  // namespace

TextLayoutResult layoutText(const BitmapFont& font, const std::string& text, double width, double height,
                            const TextFormat& format) {
    TextLayoutResult result;
    double size = format.size > 0 ? format.size : font.size();
    const auto paras = paragraphs(font, text);
    Measured m = measure(font, paras, size / font.size(), width, format);
    if (format.autoScale && size > 1 && !fits(m, width, height))
        shrinkToFit(font, paras, width, height, format, size, m);
    // Worked out only now, because shrinkToFit() may have changed the size.
    const double scale = size / font.size();
    const double lineHeight = font.lineHeight() * scale;
    result.size = size;
    result.lineCount = static_cast<int>(m.lines.size());
    result.textWidth = m.widest;
    result.textHeight = m.height;

    double top = 0;
    // Text taller than the box gets a negative top here and sticks out equally above and below.
    if (height > 0 && format.vAlign == VAlign::Center) top = (height - m.height) / 2;
    if (height > 0 && format.vAlign == VAlign::Bottom) top = height - m.height;
    // Without a given width the widest line serves as the box, so shorter lines align against it.
    // In a box of 100, a line of 60 starts at 20 when centered and at 40 when right-aligned.
    const double box = width > 0 ? width : m.widest;
    for (size_t li = 0; li < m.lines.size(); ++li) {
        const Line& line = m.lines[li];
        double left = 0;
        if (format.hAlign == HAlign::Center) left = (box - line.width) / 2;
        if (format.hAlign == HAlign::Right) left = box - line.width;
        const double lineTop = top + static_cast<double>(li) * (lineHeight + format.leading);
        for (size_t gi = 0; gi < line.glyphs.size(); ++gi) {
            const BitmapGlyph* g = line.glyphs[gi];
            // Glyphs without a picture are left out of the result; their advance is already in the
            // pens of those after them.
            if (!g->texture) continue;
            PlacedGlyph p;
            p.texture = g->texture;
            p.codePoint = g->id;
            p.rect = Rect{left + line.pens[gi] + g->xOffset * scale, lineTop + g->yOffset * scale,
                          g->width * scale, g->height * scale};
            p.scale = scale;
            p.line = static_cast<int>(li);
            // Covers the pictures themselves, offsets included, whereas textWidth comes from pen
            // advances, so the two can differ.
            result.bounds = result.bounds.united(p.rect);
            result.glyphs.push_back(std::move(p));
        }
    }
    return result;
}

}  // namespace vexel
