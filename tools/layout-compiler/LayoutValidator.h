#pragma once
// Checks a frame-clip layout in the form the layout player reads.

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace nestora::content {

/// Validates played frame-clip layouts; every message starts with the layout name
/// and names the frame and part it concerns.
class LayoutValidator {
public:
    /// The problems found in `layout` (empty when the player can play it).
    static std::vector<std::string> validate(const nlohmann::json& layout, const std::string& layoutName);

    /// True for a part name the player accepts: upper-case words, digits and
    /// underscores, optionally followed by "__" and a copy number.
    static bool isPartName(const std::string& name);

    /// The asset a part shows: the part name up to its first "__".
    static std::string assetName(const std::string& partName);

    /// True for parts that become localised labels.
    static bool isLabelName(const std::string& partName);
};

}  // namespace nestora::content
