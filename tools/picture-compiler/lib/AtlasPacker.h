#pragma once
#include <optional>
#include <string>
#include <vector>

#include "tools/picture-compiler/lib/Image.h"

namespace nestora::art {

/// One picture to place on an atlas page: its trimmed pixels and where they sat in the
/// untrimmed picture.
struct PackInput {
    std::string name;
    Image pixels;    // trimmed
    PixelRect trim;  // the trimmed rectangle inside the full picture
    int fullWidth = 0, fullHeight = 0;
};

/// Where a picture landed on the page.
struct PackedRegion {
    std::string name;
    PixelRect rect;  // on the page
    PixelRect trim;
    int fullWidth = 0, fullHeight = 0;
    bool trimmed() const {
        return trim.x != 0 || trim.y != 0 || trim.width != fullWidth || trim.height != fullHeight;
    }
};

/// An atlas page: the picture and its regions sorted by name.
struct PackedPage {
    Image image;
    std::vector<PackedRegion> regions;
};

/// Packs pictures onto one page with stb_rect_pack: the smallest power-of-two page up to
/// `maxSize` on a side that holds them all, with `padding` transparent pixels between them.
class AtlasPacker {
public:
    static constexpr int kPadding = 2;
    /// Nothing when the pictures do not fit on a page of `maxSize`.
    static std::optional<PackedPage> pack(std::vector<PackInput> inputs, int maxSize, int padding = kPadding);
    /// Trims transparent borders of a full picture (a fully clear picture keeps one clear pixel).
    static PackInput trimmed(std::string name, const Image& full);
};

}  // namespace nestora::art
