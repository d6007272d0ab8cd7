/*
 * Turns packed regions into a TextureAtlas document and reads such a document back into entries.
 * Both directions go through a pugixml tree and keep the order of the regions. Trim offsets are
 * negated on writing, and `read` hands them on negated.
 */
#include "tools/picture-compiler/lib/AtlasXml.h"

#include <pugixml.hpp>

#include <sstream>

namespace nestora::art {

std::string AtlasXml::write(const std::string& imagePath, const std::vector<PackedRegion>& regions) {
    pugi::xml_document doc;
    auto decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    auto root = doc.append_child("TextureAtlas");
    root.append_attribute("imagePath") = imagePath.c_str();
    for (const auto& r : regions) {
        auto sub = root.append_child("SubTexture");
        sub.append_attribute("name") = r.name.c_str();
        sub.append_attribute("x") = r.rect.x;
        sub.append_attribute("y") = r.rect.y;
        sub.append_attribute("width") = r.rect.width;
        sub.append_attribute("height") = r.rect.height;
        // A region cut from (5, 3) of a 20x20 picture gets frameX -5, frameY -3 and a frame size
        // of 20x20. Untrimmed regions leave all four out, which `read` reports as `hasFrame`
        // false.
        if (r.trimmed()) {
            sub.append_attribute("frameX") = -r.trim.x;
            sub.append_attribute("frameY") = -r.trim.y;
            sub.append_attribute("frameWidth") = r.fullWidth;
            sub.append_attribute("frameHeight") = r.fullHeight;
        }
    }
    std::ostringstream out;
    // The flag only stops pugixml from adding a declaration of its own; the one appended above is
    // still written.
    doc.save(out, "  ", pugi::format_default | pugi::format_no_declaration, pugi::encoding_utf8);
    return out.str();
}

std::optional<std::vector<AtlasEntry>> AtlasXml::read(const std::string& xmlText, std::string& imagePath) {
    pugi::xml_document doc;
    if (!doc.load_buffer(xmlText.data(), xmlText.size())) return std::nullopt;
    auto root = doc.child("TextureAtlas");
    if (!root) return std::nullopt;
    // Set only once the root is found, so the caller's string is unchanged on failure.
    imagePath = root.attribute("imagePath").value();
    std::vector<AtlasEntry> entries;
    for (auto sub : root.children("SubTexture")) {
        // Missing numbers read as 0 and a missing name as an empty string; neither is an error.
        AtlasEntry e;
        e.name = sub.attribute("name").value();
        e.rect = {sub.attribute("x").as_int(), sub.attribute("y").as_int(), sub.attribute("width").as_int(),
                  sub.attribute("height").as_int()};
        if (sub.attribute("frameWidth") && sub.attribute("frameHeight")) {
            e.hasFrame = true;
            e.frameX = sub.attribute("frameX").as_int();
            e.frameY = sub.attribute("frameY").as_int();
            e.frameWidth = sub.attribute("frameWidth").as_int();
            e.frameHeight = sub.attribute("frameHeight").as_int();
        }
        entries.push_back(std::move(e));
    }
    return entries;
}

}  // namespace nestora::art
