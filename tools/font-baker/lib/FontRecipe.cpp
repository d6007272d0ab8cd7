/*
 * Reads the list of fonts to bake and checks style tables against it. Problems are collected as
 * messages rather than ending the work at the first one, so one run can report several bad
 * entries. Each step compares the length of the shared error list before and after, and so
 * succeeds or fails on its own messages even when the caller's list already holds some. A recipe
 * has to be read before its tables are checked, since the permitted names come from it.
 */
#include "tools/font-baker/lib/FontRecipe.h"

#include <algorithm>
#include <filesystem>
#include <set>

namespace nestora::fonts {

namespace {

// May throw a JSON exception when a key holds the wrong type, which FontRecipe::fromJson catches.
// After a failure `out` can hold part of the recipe.
bool readRecipe(const nlohmann::json& j, const std::string& faceRoot, FontRecipe& out,
                std::vector<std::string>& errors) {
    size_t before = errors.size();
    if (!j.is_object()) {
        errors.push_back("a font recipe is a JSON object");
        return false;
    }
    out = FontRecipe{};
    out.folder = j.value("folder", out.folder);
    out.tableFolder = j.value("tableFolder", out.tableFolder);
    // Matches two dots anywhere, so a folder called "a..b" is refused as well. Reading goes on to
    // gather further errors.
    if (out.folder.find("..") != std::string::npos || out.tableFolder.find("..") != std::string::npos)
        errors.push_back("font folders must stay inside the asset tree");
    std::set<std::string> names;
    for (const auto& f : j.value("fonts", nlohmann::json::array())) {
        FontStyle style;
        std::string error;
        if (!FontStyle::fromJson(f, style, error)) {
            errors.push_back(error);
            continue;
        }
        // Done after parsing, so the style leaves here with a face path that no longer depends on
        // the recipe's wording.
        if (!std::filesystem::path(style.face).is_absolute())
            style.face = (std::filesystem::path(faceRoot) / style.face).string();
        // The first font of a name stays and later ones are dropped with an error; two would claim
        // the same page file.
        if (!names.insert(style.name).second) {
            errors.push_back("font " + style.name + " is listed twice");
            continue;
        }
        out.fonts.push_back(style);
    }
    for (const auto& t : j.value("styleTables", nlohmann::json::array()))
        if (t.is_string()) out.styleTables.push_back(t.get<std::string>());
    for (const auto& v : j.value("vectorFonts", nlohmann::json::array()))
        if (v.is_string()) out.vectorFonts.push_back(v.get<std::string>());
    // Makes the order of the fonts independent of the order in the recipe.
    std::sort(out.fonts.begin(), out.fonts.end(),
              [](const FontStyle& a, const FontStyle& b) { return a.name < b.name; });
    return errors.size() == before;
}

}  // namespace

bool FontRecipe::fromJson(const nlohmann::json& j, const std::string& faceRoot, FontRecipe& out,
                          std::vector<std::string>& errors) {
    // A recipe of the wrong shape (a list where an object belongs) is refused, not thrown.
    try {
        return readRecipe(j, faceRoot, out, errors);
    } catch (const nlohmann::json::exception& e) {
        // Messages gathered before the exception stay in the list ahead of this one.
        errors.push_back(std::string("unexpected shape: ") + e.what());
        return false;
    }
}

// Unlike fromJson it has no catch, so each value's type is tested before it is read.
bool FontRecipe::checkStyleTable(const nlohmann::json& table, const std::string& origin,
                                 std::vector<std::string>& errors) const {
    size_t before = errors.size();
    std::set<std::string> known(vectorFonts.begin(), vectorFonts.end());
    for (const auto& f : fonts) known.insert(f.name);
    // The order matters: indexing a const JSON object by a key it lacks is undefined, so
    // contains() comes first.
    if (!table.is_object() || !table.contains("data") || !table["data"].is_object()) {
        errors.push_back(origin + ": needs an object under \"data\"");
        return false;
    }
    for (const auto& [key, parts] : table["data"].items()) {
        if (!parts.is_array()) {
            errors.push_back(origin + ": " + key + " must hold a list of parts");
            continue;
        }
        for (const auto& entry : parts) {
            if (!entry.is_object() || entry.size() != 1) {
                errors.push_back(origin + ": " + key + ": each entry holds exactly one part");
                continue;
            }
            // The size test above guarantees that there is a first element to point at.
            auto first = entry.begin();
            const std::string part = first.key();
            const nlohmann::json& style = first.value();
            std::string where = origin + ": " + key + "/" + part;
            if (!style.is_object() || !style.contains("NAME") || !style["NAME"].is_string() ||
                !style.contains("SIZE") || !style["SIZE"].is_number()) {
                errors.push_back(where + ": needs NAME (text) and SIZE (number)");
                continue;
            }
            // An unknown font does not end the entry; its colour is still checked.
            if (!known.count(style["NAME"].get<std::string>()))
                errors.push_back(where + ": font " + style["NAME"].get<std::string>() +
                                 " is neither baked nor a vector font");
            if (style.contains("RGB")) {
                uint32_t rgba = 0;
                // parseColor also takes an alpha, so the length test is what refuses "#11223344"
                // here. RGB itself may be left out.
                if (!style["RGB"].is_string() || !parseColor(style["RGB"].get<std::string>(), rgba) ||
                    style["RGB"].get<std::string>().size() != 7)
                    errors.push_back(where + ": RGB is \"#\" and six hexadecimal digits");
            }
        }
    }
    return errors.size() == before;
}

}  // namespace nestora::fonts
