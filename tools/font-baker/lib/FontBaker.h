#pragma once
#include <optional>
#include <string>
#include <vector>

#include "tools/font-baker/lib/BakedFont.h"
#include "tools/font-baker/lib/FontStyle.h"

namespace nestora::fonts {

/// Bakes a bitmap font with FreeType: every character of the set is drawn with its shadow,
/// outline and fill (a vertical gradient over the letters' height), packed onto one page,
/// with the face's kerning pairs among the characters baked.
class FontBaker {
public:
    /// `scale` multiplies the style's size, outline and shadow. Nothing when the face cannot be
    /// read or the glyphs do not fit on a page of `maxPage` pixels; `error` says why.
    static std::optional<BakedFont> bake(const FontStyle& style, double scale,
                                         const std::vector<uint32_t>& charset, std::string& error,
                                         int maxPage = 2048);
};

}  // namespace nestora::fonts
