/*
 * Checks and reads the look of one font from JSON, and supplies the character sets a look can ask
 * for. Colours pass through one parser that packs them as RGBA, the form in which the baker takes
 * them apart. Input errors come back as false with a message that names the font, while a JSON
 * value of the wrong type may throw and is left to the caller. Limits apply to the sizes at scale
 * 1, before the baker multiplies them.
 */
#include "tools/font-baker/lib/FontStyle.h"

#include <cctype>
#include <cmath>

namespace nestora::fonts {

// "#FF8000" becomes 0xFF8000FF, opaque by default. `rgba` is unchanged on failure.
bool parseColor(const std::string& text, uint32_t& rgba) {
    if (text.size() != 7 && text.size() != 9) return false;
    if (text[0] != '#') return false;
    // Checking each digit first keeps out signs and an "0x" prefix, which stoul would accept, and
    // means it cannot throw.
    for (size_t i = 1; i < text.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
    uint32_t v = static_cast<uint32_t>(std::stoul(text.substr(1), nullptr, 16));
    rgba = text.size() == 7 ? (v << 8) | 0xFF : v;
    return true;
}

bool FontStyle::fromJson(const nlohmann::json& j, FontStyle& out, std::string& error) {
    if (!j.is_object()) {
        error = "a font entry is an object";
        return false;
    }
    out = FontStyle{};
    out.name = j.value("name", std::string());
    out.face = j.value("face", std::string());
    // The fallback is 0, not the struct's 24, so an entry without a size fails the range test
    // below.
    out.size = j.value("size", 0.0);
    if (out.name.empty() || out.face.empty() || out.size < 4 || out.size > 256) {
        error = "font " + out.name + " needs a name, a face and a size of 4..256";
        return false;
    }
    // The name becomes the page's file name, so no slash or dot may get in.
    for (char c : out.name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) {
            error = "font name " + out.name + " may hold letters, digits and '_' only";
            return false;
        }
    auto color = [&](const nlohmann::json& v, uint32_t& target) {
        if (!v.is_string() || !parseColor(v.get<std::string>(), target)) {
            error = "font " + out.name + ": colours are \"#RRGGBB\" or \"#RRGGBBAA\"";
            return false;
        }
        return true;
    };
    out.charset = j.value("charset", std::string("text"));
    if (out.charset != "text" && out.charset != "score") {
        error = "font " + out.name + ": charset is \"text\" or \"score\"";
        return false;
    }
    if (j.contains("fill")) {
        const auto& f = j["fill"];
        // Exactly two colours make a gradient. A list of another length falls to the single-colour
        // branch, where it is refused for not being text.
        if (f.is_array() && f.size() == 2) {
            if (!color(f[0], out.fillTop) || !color(f[1], out.fillBottom)) return false;
        } else {
            if (!color(f, out.fillTop)) return false;
            out.fillBottom = out.fillTop;
        }
    }
    if (j.contains("outline")) {
        out.outlineWidth = j["outline"].value("width", 0.0);
        if (!color(j["outline"].value("color", nlohmann::json("#000000")), out.outlineColor)) return false;
        if (out.outlineWidth < 0 || out.outlineWidth > 16) {
            error = "font " + out.name + ": outline width 0..16";
            return false;
        }
    }
    // Without this key the shadow colour keeps alpha 0 and none is drawn. With it, the offsets
    // still default to 0, which draws none either.
    if (j.contains("shadow")) {
        out.shadowX = j["shadow"].value("x", 0.0);
        out.shadowY = j["shadow"].value("y", 0.0);
        if (!color(j["shadow"].value("color", nlohmann::json("#00000080")), out.shadowColor)) return false;
        if (std::abs(out.shadowX) > 16 || std::abs(out.shadowY) > 16) {
            error = "font " + out.name + ": shadow offset within 16 pixels";
            return false;
        }
    }
    return true;
}

// 95 + 96 + 96 + 11 = 298 characters without repeats; the control codes 0x7F..0x9F are left out.
std::vector<uint32_t> standardCharset() {
    std::vector<uint32_t> cs;
    for (uint32_t c = 0x20; c <= 0x7E; ++c) cs.push_back(c);
    for (uint32_t c = 0xA0; c <= 0xFF; ++c) cs.push_back(c);
    for (uint32_t c = 0x400; c <= 0x45F; ++c) cs.push_back(c);
    for (uint32_t c :
         {0x2013u, 0x2014u, 0x2018u, 0x2019u, 0x201Cu, 0x201Du, 0x201Eu, 0x2022u, 0x2026u, 0x20ACu, 0x2116u})
        cs.push_back(c);
    return cs;
}

std::vector<uint32_t> scoreCharset() {
    std::vector<uint32_t> cs;
    for (char c : std::string(" !%+,-.0123456789:x/")) cs.push_back(static_cast<unsigned char>(c));
    cs.push_back(0xD7);  // multiplication sign
    return cs;
}

// Any name but "score" gets the standard set; fromJson has already refused names other than the
// two.
std::vector<uint32_t> charsetOf(const FontStyle& style) {
    return style.charset == "score" ? scoreCharset() : standardCharset();
}

}  // namespace nestora::fonts
