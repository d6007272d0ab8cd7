#pragma once
// A label of a text part drawn on the CPU with the embedded vector font (Japanese texts).

#include <cstdint>
#include <memory>
#include <string>

#include "vexel/display/DisplayGroup.h"
#include "vexel/display/ImageNode.h"
#include "vexel/textures/Texture.h"

namespace nestora {

/// Shows one text drawn into a texture of its box, with a glow (titles) or a soft shadow.
/// Drawings are cached per part key: a label of the same key, text, size, box and colour
/// reuses the cached texture; any other drawing replaces the key's entry, and the cache lets go
/// of the texture it held.
class RasterText : public vexel::DisplayGroup {
public:
    RasterText(std::string key, int width, int height, int size, uint32_t color = 0xFFFFFF);

    /// Draws the text (or takes it from the cache) and shows it.
    void createRasterText(const std::string& text);
    /// Drops the shown image and draws the new text.
    void setText(const std::string& text);
    const std::string& text() const { return text_; }
    const std::string& key() const { return key_; }
    int boxWidth() const { return width_; }
    int boxHeight() const { return height_; }
    /// The size and colour the text is drawn with (after the key's rules).
    int drawnSize() const;
    uint32_t drawnColor() const;
    /// The texture shown, or null.
    std::shared_ptr<vexel::Texture> texture() const { return image_ ? image_->texture() : nullptr; }

    /// When set, the image is dropped as soon as the label leaves the stage.
    bool isMustRemove = true;

    /// Forgets every cached drawing (tests).
    static void resetCache();
    /// Cached drawings now (one per key).
    static size_t cacheSize();

private:
    bool isTitle() const;
    std::shared_ptr<vexel::Texture> draw(const std::string& text) const;
    void showTexture(std::shared_ptr<vexel::Texture> texture);
    void dropImage();

    std::string key_;
    int width_;
    int height_;
    int size_;
    uint32_t color_;
    std::string text_;
    std::shared_ptr<vexel::ImageNode> image_;
};

}  // namespace nestora
