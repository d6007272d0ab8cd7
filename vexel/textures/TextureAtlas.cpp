/*
 * Builds a table of named texture regions from an atlas XML document and looks them up by name or
 * prefix. fromXml parses and hands over to fromDocument, which converts pixel rectangles to points
 * and passes each usable one to addRegion, where bounds are checked and the Texture is made. A
 * broken document yields nullptr, while a bad region is logged and skipped.
 */
#include "vexel/textures/TextureAtlas.h"

#include <pugixml.hpp>

#include <cmath>

#include "vexel/runtime/LogSink.h"

namespace vexel {

namespace {

// error may be null; the message is then only logged.
void report(std::string* error, const std::string& message) {
    logLine("[TextureAtlas] " + message);
    if (error) *error = message;
}

// A number attribute; nothing when it is missing or not a finite number.
std::optional<double> number(const pugi::xml_node& node, const char* name) {
    pugi::xml_attribute a = node.attribute(name);
    if (!a) return std::nullopt;
    const char* text = a.value();
    char* end = nullptr;
    double v = std::strtod(text, &end);
    // end still at text means no digits were read; the finite test turns away "nan", "inf" and
    // overflowing values such as 1e999.
    if (end == text || !std::isfinite(v)) return std::nullopt;
    return v;
}

}  // namespace

// The texture must not be null, since addRegion uses it unchecked; fromDocument tests it
// beforehand.
TextureAtlas::TextureAtlas(std::shared_ptr<Texture> texture) : texture_(std::move(texture)) {}

std::shared_ptr<TextureAtlas> TextureAtlas::fromXml(std::shared_ptr<Texture> texture, const std::string& xml,
                                                    std::string* error) {
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
    if (!parsed) {
        report(error, std::string("malformed atlas XML: ") + parsed.description());
        return nullptr;
    }
    return fromDocument(std::move(texture), doc, error);
}

std::shared_ptr<TextureAtlas> TextureAtlas::fromDocument(std::shared_ptr<Texture> texture,
                                                         const pugi::xml_document& doc, std::string* error) {
    pugi::xml_node root = doc.child("TextureAtlas");
    if (!root) {
        report(error, "not an atlas document (no TextureAtlas root)");
        return nullptr;
    }
    if (!texture) {
        report(error, "atlas without a texture");
        return nullptr;
    }
    auto atlas = std::make_shared<TextureAtlas>(std::move(texture));
    const double scale = atlas->scale();
    for (pugi::xml_node sub : root.children("SubTexture")) {
        std::string name = sub.attribute("name").value();
        auto x = number(sub, "x"), y = number(sub, "y"), w = number(sub, "width"), h = number(sub, "height");
        if (name.empty() || !x || !y || !w || !h) {
            // Passes no error target, because one skipped region does not make the load fail.
            report(nullptr, "region skipped, missing name or rectangle: '" + name + "'");
            continue;
        }
        std::optional<Rect> frame;
        auto fx = number(sub, "frameX"), fy = number(sub, "frameY");
        auto fw = number(sub, "frameWidth"), fh = number(sub, "frameHeight");
        // A frame needs both its width and height; a missing offset counts as 0. At scale 2,
        // frameX -4 with frameWidth 64 becomes x -2, width 32.
        if (fw && fh) frame = Rect{fx.value_or(0) / scale, fy.value_or(0) / scale, *fw / scale, *fh / scale};
        // Only the exact text "true" counts; "True" or "1" leave the region unrotated.
        bool rotated = std::string(sub.attribute("rotated").value()) == "true";
        // The result is ignored on purpose of the loop: a refused region is logged by addRegion
        // and the next one is read.
        atlas->addRegion(name, Rect{*x / scale, *y / scale, *w / scale, *h / scale}, frame, rotated);
    }
    return atlas;
}

// Nothing means the XML is malformed or has another root; an atlas without the attribute gives an
// empty string instead. Neither case is logged.
std::optional<std::string> TextureAtlas::imagePathOf(const std::string& xml) {
    pugi::xml_document doc;
    if (!doc.load_buffer(xml.data(), xml.size())) return std::nullopt;
    pugi::xml_node root = doc.child("TextureAtlas");
    if (!root) return std::nullopt;
    return std::string(root.attribute("imagePath").value());
}

bool TextureAtlas::addRegion(const std::string& name, Rect region, std::optional<Rect> frame, bool rotated) {
    // Tolerate rounding of fractional point sizes (odd pixel sizes at scale 2).
    constexpr double kSlack = 1e-6;
    const double w = texture_->regionWidth(), h = texture_->regionHeight();
    if (region.width <= 0 || region.height <= 0 || region.x < -kSlack || region.y < -kSlack ||
        region.right() > w + kSlack || region.bottom() > h + kSlack) {
        logLine("[TextureAtlas] region '" + name + "' lies outside the texture, skipped");
        return false;
    }
    // A frame without area is dropped, so the texture's logical size falls back to the region's
    // own.
    if (frame && (frame->width <= 0 || frame->height <= 0)) frame.reset();
    // Adding a known name replaces its entry; textures already handed out stay alive through their
    // shared pointers and keep the old region.
    regions_[name] = Region{region, Texture::fromRegion(texture_, region, frame, rotated)};
    return true;
}

// An unknown name is ignored, and textures already handed out remain usable.
void TextureAtlas::removeRegion(const std::string& name) {
    regions_.erase(name);
}

std::shared_ptr<Texture> TextureAtlas::getTexture(const std::string& name) const {
    auto it = regions_.find(name);
    return it == regions_.end() ? nullptr : it->second.texture;
}

// Relies on regions_ being sorted by name, which puts names with a common prefix side by side: the
// walk starts at the first candidate and stops at the first mismatch. For "walk" it visits walk1,
// walk10, walk2 in that order. An empty prefix matches every region. fn must not add or remove
// regions during the walk.
template <typename Fn>
void TextureAtlas::forPrefix(const std::string& prefix, Fn fn) const {
    for (auto it = regions_.lower_bound(prefix); it != regions_.end(); ++it) {
        if (it->first.compare(0, prefix.size(), prefix) != 0) break;
        fn(it->first, it->second);
    }
}

std::vector<std::shared_ptr<Texture>> TextureAtlas::getTextures(const std::string& prefix) const {
    std::vector<std::shared_ptr<Texture>> out;
    forPrefix(prefix, [&](const std::string&, const Region& r) { out.push_back(r.texture); });
    return out;
}

// Shares its order with getTextures, so equal indexes match while the atlas is unchanged.
std::vector<std::string> TextureAtlas::getNames(const std::string& prefix) const {
    std::vector<std::string> out;
    forPrefix(prefix, [&](const std::string& name, const Region&) { out.push_back(name); });
    return out;
}

// Gives the rectangle in points as passed to addRegion, whereas the texture's own region() is in
// source pixels.
std::optional<Rect> TextureAtlas::getRegion(const std::string& name) const {
    auto it = regions_.find(name);
    if (it == regions_.end()) return std::nullopt;
    return it->second.rect;
}

// Nothing can mean either an unknown name or a region without a frame.
std::optional<Rect> TextureAtlas::getFrame(const std::string& name) const {
    auto it = regions_.find(name);
    if (it == regions_.end()) return std::nullopt;
    return it->second.texture->frame();
}

}  // namespace vexel
