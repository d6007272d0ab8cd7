#pragma once
#include <optional>
#include <string>
#include <vector>

#include "tools/picture-compiler/lib/AtlasPacker.h"

namespace nestora::art {

/// A region as listed in an atlas document (pixels of the page).
struct AtlasEntry {
    std::string name;
    PixelRect rect;
    bool hasFrame = false;
    int frameX = 0, frameY = 0, frameWidth = 0, frameHeight = 0;
};

/// The TextureAtlas document that goes with an atlas page.
class AtlasXml {
public:
    /// The document text: root "TextureAtlas" with "imagePath" and one "SubTexture" per region;
    /// trimmed regions carry frameX/frameY (the negated trim offset) and the full size.
    static std::string write(const std::string& imagePath, const std::vector<PackedRegion>& regions);
    /// Reads a document; nothing when it is not a TextureAtlas. `imagePath` receives the attribute.
    static std::optional<std::vector<AtlasEntry>> read(const std::string& xmlText, std::string& imagePath);
};

}  // namespace nestora::art
