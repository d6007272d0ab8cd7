#pragma once
#include <optional>
#include <string>

#include "tools/picture-compiler/lib/Image.h"

namespace nestora::art {

/// Renders SVG text into a picture of a given pixel size (the document's view box is fitted
/// into it) with librsvg on a cairo image surface.
class SvgRenderer {
public:
    /// Nothing when the SVG does not parse; `error` then says why.
    static std::optional<Image> render(const std::string& svgText, int width, int height, std::string& error);
};

}  // namespace nestora::art
