#pragma once
// Many named pictures packed into one texture, described by an XML document.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vexel/textures/Texture.h"

namespace pugi {
class xml_document;
}

namespace vexel {

/// One texture and its named regions. The XML has the root "TextureAtlas" (attribute
/// "imagePath") and one "SubTexture" element per region with name, x, y, width, height in
/// pixels of the image, optionally frameX, frameY, frameWidth, frameHeight (the trimmed
/// region inside the whole picture) and rotated="true" (stored turned 90 degrees clockwise;
/// x, y, width, height then describe the rectangle as stored). Sizes are turned into points
/// with the atlas texture's scale. Names are kept sorted, so prefix queries return clip
/// frames in order.
class TextureAtlas {
public:
    explicit TextureAtlas(std::shared_ptr<Texture> texture);

    /// Builds an atlas over `texture` from XML text; nullptr (logged) when the document is not
    /// an atlas. Regions that are malformed or leave the texture are logged and skipped.
    static std::shared_ptr<TextureAtlas> fromXml(std::shared_ptr<Texture> texture, const std::string& xml,
                                                 std::string* error = nullptr);
    static std::shared_ptr<TextureAtlas> fromDocument(std::shared_ptr<Texture> texture,
                                                      const pugi::xml_document& doc,
                                                      std::string* error = nullptr);
    /// The "imagePath" attribute of an atlas document (nothing when the text is no atlas).
    static std::optional<std::string> imagePathOf(const std::string& xml);

    /// Adds a region given in points of the atlas texture; false (logged) when it does not fit.
    /// A region of the same name is replaced.
    bool addRegion(const std::string& name, Rect region, std::optional<Rect> frame = std::nullopt,
                   bool rotated = false);
    void removeRegion(const std::string& name);

    /// The texture of a region, nullptr when there is none.
    std::shared_ptr<Texture> getTexture(const std::string& name) const;
    /// Textures whose names begin with `prefix`, in ascending order of name.
    std::vector<std::shared_ptr<Texture>> getTextures(const std::string& prefix = "") const;
    /// Region names beginning with `prefix`, ascending.
    std::vector<std::string> getNames(const std::string& prefix = "") const;
    /// The rectangle of a region within the atlas texture, in points.
    std::optional<Rect> getRegion(const std::string& name) const;
    /// The trim frame of a region, if it has one.
    std::optional<Rect> getFrame(const std::string& name) const;

    const std::shared_ptr<Texture>& texture() const { return texture_; }
    double scale() const { return texture_ ? texture_->scale() : 1.0; }
    size_t size() const { return regions_.size(); }

private:
    struct Region {
        Rect rect;  // in points of the atlas texture
        std::shared_ptr<Texture> texture;
    };
    template <typename Fn>
    void forPrefix(const std::string& prefix, Fn fn) const;

    std::shared_ptr<Texture> texture_;
    std::map<std::string, Region> regions_;
};

}  // namespace vexel
