#pragma once
#include <string>
#include <vector>

#include "tools/font-baker/lib/BakedFont.h"
#include "tools/picture-compiler/lib/Image.h"

namespace nestora::art {

/// One named picture on the sheet.
struct SheetItem {
    std::string name;
    Image image;
};

/// Gathers the pictures of asset folders (atlas regions restored to their untrimmed frames,
/// single pictures, and a sample line of each bitmap font) and lays them out on one sheet,
/// each with its name under it.
class ContactSheet {
public:
    /// Walks the folders (recursively, in name order) and appends what it finds; messages for
    /// unreadable files go to `errors`.
    static std::vector<SheetItem> collect(const std::vector<std::string>& folders,
                                          std::vector<std::string>& errors);
    /// The folders of an asset group at one scale under the asset tree: "startup", "ingame" or
    /// "location_<n>"; folders that do not exist are left out. Empty for an unknown group.
    static std::vector<std::string> groupFolders(const std::string& group, const std::string& scale,
                                                 const std::string& assetRoot);
    /// The sheet: a grid of cells no wider than `cell` pixels; larger pictures are shrunk to fit.
    static Image layout(const std::vector<SheetItem>& items, int cell, int columns);
    /// Draws a line of text with a bitmap font whose page is loaded; returns the pen's end.
    static int drawText(Image& target, const fonts::BakedFont& font, const std::string& utf8, int x, int y);
    /// Decodes UTF-8 into code points (bad bytes become U+FFFD).
    static std::vector<uint32_t> decodeUtf8(const std::string& s);
};

}  // namespace nestora::art
