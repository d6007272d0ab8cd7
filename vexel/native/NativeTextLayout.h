#pragma once
// Breaking the text of a native control into lines and finding where each character stands.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "vexel/native/NativeTextEngine.h"

namespace vexel {

/// One line of laid-out text: code points [begin, end) of the text. A line ended by a line
/// break leaves the break out; a line ended by wrapping keeps its last space.
struct NativeTextLine {
    size_t begin = 0;
    size_t end = 0;
    double width = 0;
};

/// UTF-8 form of a run of code points.
std::string nativeUtf8(std::u32string_view codePoints);

/// Breaks text into lines at "\n" (when multiline) and, when wrapWidth > 0, at the last space
/// that fits (inside a word longer than the line). Always gives at least one line.
std::vector<NativeTextLine> layoutNativeText(std::u32string_view text, const NativeTextStyle& style,
                                             bool multiline, double wrapWidth, NativeTextEngine& engine);

/// The x of every caret place of a line, from before its first character to after its last
/// (size = end - begin + 1), measured from the line's left edge.
std::vector<double> nativeCaretPositions(std::u32string_view text, const NativeTextLine& line,
                                         const NativeTextStyle& style, NativeTextEngine& engine);

/// The caret place of a line nearest to x (an index into the text).
size_t nativeNearestCaret(const std::vector<double>& positions, const NativeTextLine& line, double x);

}  // namespace vexel
