#pragma once
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace nestora::art {

/// Where an atlas goes: its folder in the asset tree ("{scale}" stands for MD, SD or HD) and
/// whether its file name ends in the scale suffix.
struct AtlasSpec {
    std::string name;
    std::string folder;
    bool scaleSuffix = true;
    int maxSize = 2048;
    bool operator==(const AtlasSpec&) const = default;
};

/// One picture to render: an SVG source with its parameters filled in, its design size, and
/// where it goes (an atlas, the built-in folder, a JPEG file of its own, or several).
struct PictureJob {
    std::string name;
    std::string source;                         // relative to the art folder
    std::map<std::string, std::string> params;  // {{KEY}} -> value
    double width = 0, height = 0;               // design size (SD pixels)
    std::string atlas;                          // empty: no atlas
    bool builtin = false;
    std::string file;    // a JPEG at design size under the asset tree ("posts/x.jpg"); empty: none
    std::string origin;  // recipe file, for messages
};

/// All recipes of a build, read together so that names can be checked across them.
struct ArtRecipe {
    std::map<std::string, AtlasSpec> atlases;
    std::vector<PictureJob> pictures;

    /// Adds one recipe document; returns false and appends messages to `errors` on bad input.
    bool add(const nlohmann::json& doc, const std::string& origin, std::vector<std::string>& errors);
    /// Checks the whole set: known atlases, and no name twice in one atlas family.
    bool validate(std::vector<std::string>& errors) const;
    /// Whether an atlas is named as the game looks it up: GUI_<n>, INGAME_<n>, ANIMALS_<n>
    /// (n from 1), MAPCROSS_<n> (from 0), LEVEL_<location>, all with the scale suffix, or
    /// BIRD_SMALL_<species> without it. `error` says what is wrong.
    static bool checkAtlasName(const AtlasSpec& atlas, std::string& error);
    /// The family of an atlas: its name less trailing digits ("GUI_2" -> "GUI_").
    static std::string familyOf(const std::string& atlasName);
    /// The name of frame `index` (0-based) of a clip: the clip name and four digits from 0001.
    static std::string frameName(const std::string& clip, int index);

private:
    bool addDocument(const nlohmann::json& doc, const std::string& origin, std::vector<std::string>& errors);
};

/// Fills the {{KEY}} placeholders of an SVG template; false (with a message) when a
/// placeholder has no value or a value could break the XML.
bool fillTemplate(const std::string& text, const std::map<std::string, std::string>& params, std::string& out,
                  std::string& error);

}  // namespace nestora::art
