#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/font-baker/lib/FontStyle.h"

namespace nestora::fonts {

/// The font recipe: which bitmap fonts to bake, where they go, and the style tables that
/// name them (checked against the baked fonts and copied beside them).
struct FontRecipe {
    std::string folder = "font/{scale}";  // bitmap fonts, per scale
    std::string tableFolder = "font";     // style tables, shared by all scales
    std::vector<FontStyle> fonts;
    std::vector<std::string> styleTables;  // files relative to the recipe
    std::vector<std::string> vectorFonts;  // names a table may use that are not baked

    /// `faceRoot` resolves relative face file names.
    static bool fromJson(const nlohmann::json& j, const std::string& faceRoot, FontRecipe& out,
                         std::vector<std::string>& errors);
    /// Checks one style table: the shape {"data": {key: [{part: {NAME, SIZE, RGB}}]}} and that
    /// every NAME is a baked or a vector font.
    bool checkStyleTable(const nlohmann::json& table, const std::string& origin,
                         std::vector<std::string>& errors) const;
};

}  // namespace nestora::fonts
