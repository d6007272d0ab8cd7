#pragma once
// A small monospace bitmap font for text tests: size 10, line height 12, every glyph 8x10 at
// offset (1, 2) advancing 10, laid out in a grid of 10-point cells; "A" then "W" kerns by -3.

#include <memory>
#include <string>

#include "vexel/text/BitmapFont.h"

namespace nestora::test {

inline std::string gridFontXml(bool withQuestionMark = true) {
    std::string chars;
    const char32_t ids[] = {U'A', U'B', U'W', U'?', 0x414, 0x430};  // and Д, а
    int cell = 0;
    for (char32_t id : ids) {
        if (id == U'?' && !withQuestionMark) continue;
        chars +=
            "<char id=\"" + std::to_string(static_cast<uint32_t>(id)) + "\" x=\"" +
            std::to_string(cell * 10) +
            "\" y=\"0\" width=\"8\" height=\"10\" xoffset=\"1\" yoffset=\"2\" xadvance=\"10\" page=\"0\"/>";
        ++cell;
    }
    chars +=
        R"(<char id="32" x="0" y="0" width="0" height="0" xoffset="0" yoffset="0" xadvance="10" page="0"/>)";
    return R"(<?xml version="1.0"?><font><info face="Grid" size="10"/>)"
           R"(<common lineHeight="12" base="9" scaleW="64" scaleH="16" pages="1"/>)"
           R"(<pages><page id="0" file="grid.png"/></pages><chars>)" +
           chars + R"(</chars><kernings><kerning first="65" second="87" amount="-3"/></kernings></font>)";
}

inline std::shared_ptr<vexel::BitmapFont> gridFont(bool withQuestionMark = true) {
    auto page = vexel::Texture::fromPixels(vexel::PixelBuffer(64, 16), "grid");
    return vexel::BitmapFont::fromXml(gridFontXml(withQuestionMark), {page});
}

}  // namespace nestora::test
