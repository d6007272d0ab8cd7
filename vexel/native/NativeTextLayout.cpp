/*
 * Breaks text into lines and finds caret places, taking widths from the text engine through one
 * small measuring object. The layout splits at line breaks first; given a wrap width, it then cuts
 * each non-empty paragraph at the longest run that fits, stepping back to a space. Indices are
 * code point offsets into the whole text throughout, so a laid-out line can go straight to the
 * caret functions.
 */
#include "vexel/native/NativeTextLayout.h"

#include <cmath>
#include <vector>

#include "vexel/text/Utf8.h"

namespace vexel {

namespace {

class Measure {
public:
    Measure(std::u32string_view text, const NativeTextStyle& style, NativeTextEngine& engine)
        : text_(text), style_(style), engine_(engine) {}
    double operator()(size_t begin, size_t end) const {
        return begin >= end ? 0.0 : engine_.lineWidth(nativeUtf8(text_.substr(begin, end - begin)), style_);
    }

private:
    std::u32string_view text_;
    // Held by reference, like the text view, so a Measure must not outlive what it was built from.
    const NativeTextStyle& style_;
    NativeTextEngine& engine_;
};

// The largest end in (begin, limit] whose run fits; at least one character.
size_t fitEnd(const Measure& measure, size_t begin, size_t limit, double width) {
    size_t lo = begin + 1, hi = limit;
    while (lo < hi) {
        // Rounds up: with lo 3 and hi 4, mid is 4. Rounding down would give 3, and lo = mid would
        // then loop forever. The search relies on width not shrinking as the run grows.
        const size_t mid = lo + (hi - lo + 1) / 2;
        if (measure(begin, mid) <= width) {
            lo = mid;
        } else {
            hi = mid - 1;
        }
    }
    return lo;
}

void wrapParagraph(std::u32string_view text, const Measure& measure, size_t begin, size_t end, double width,
                   std::vector<NativeTextLine>& lines) {
    size_t start = begin;
    while (true) {
        const double whole = measure(start, end);
        if (whole <= width) {
            lines.push_back({start, end, whole});
            return;
        }
        size_t fit = fitEnd(measure, start, end, width);
        size_t cut = fit;
        if (text[fit] == U' ') {
            cut = fit + 1;  // the space that overflows hangs at the end of the line
        } else {
            // With "hello world" and room for 8 characters, the scan from 8 finds the space at 5
            // and cuts at 6, giving [0, 6) and [6, 11). It ignores a space at start itself; with
            // no other space the cut stays at fit, inside the word.
            for (size_t j = fit; j > start + 1; --j) {
                if (text[j - 1] == U' ') {
                    cut = j;
                    break;
                }
            }
        }
        lines.push_back({start, cut, measure(start, cut)});
        start = cut;
        if (start >= end) return;
    }
}

}  // namespace

std::string nativeUtf8(std::u32string_view codePoints) {
    return encodeUtf8(std::vector<char32_t>(codePoints.begin(), codePoints.end()));
}

std::vector<NativeTextLine> layoutNativeText(std::u32string_view text, const NativeTextStyle& style,
                                             bool multiline, double wrapWidth, NativeTextEngine& engine) {
    const Measure measure(text, style, engine);
    std::vector<NativeTextLine> lines;
    size_t begin = 0;
    while (true) {
        size_t end = multiline ? text.find(U'\n', begin) : std::u32string_view::npos;
        if (end == std::u32string_view::npos) end = text.size();
        if (wrapWidth > 0 && end > begin) {
            wrapParagraph(text, measure, begin, end, wrapWidth, lines);
        } else {
            lines.push_back({begin, end, measure(begin, end)});
        }
        // Text ending in a line break gets a last empty line: "ab\n" gives [0, 2) and [3, 3).
        if (end >= text.size()) break;
        begin = end + 1;
    }
    return lines;
}

std::vector<double> nativeCaretPositions(std::u32string_view text, const NativeTextLine& line,
                                         const NativeTextStyle& style, NativeTextEngine& engine) {
    const Measure measure(text, style, engine);
    std::vector<double> positions;
    positions.reserve(line.end - line.begin + 1);
    // Measures whole prefixes instead of adding up single characters, so positions agree with the
    // line's measured width.
    for (size_t i = line.begin; i <= line.end; ++i) positions.push_back(measure(line.begin, i));
    return positions;
}

size_t nativeNearestCaret(const std::vector<double>& positions, const NativeTextLine& line, double x) {
    size_t best = 0;
    for (size_t k = 1; k < positions.size(); ++k) {
        // Strictly less, so a tie keeps the earlier place: for positions 0 and 10, x = 5 gives the
        // first.
        if (std::abs(positions[k] - x) < std::abs(positions[best] - x)) best = k;
    }
    return line.begin + best;
}

}  // namespace vexel
