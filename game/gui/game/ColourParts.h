#pragma once
// The part filter of block clips whose one layout holds a part per colour.

#include <string>
#include <vector>

namespace nestora {

/// Which of a family of per-colour parts a block clip shows.
struct ColourParts {
    /// The five block colours.
    static inline const std::vector<std::string> STONE_COLOURS = {"RED", "YELLOW", "BLUE", "GREEN", "PINK"};

    /// False for a part named prefix + colour + suffix (before any "__" copy suffix) whose colour
    /// is not `own`; true for every other part.
    static bool onlyOwn(const std::string& partName, const std::vector<std::string>& colours,
                        const std::string& prefix, const std::string& suffix, const std::string& own) {
        const std::string head = partName.substr(0, partName.find("__"));
        for (const auto& colour : colours)
            if (head == prefix + colour + suffix) return colour == own;
        return true;
    }
};

}  // namespace nestora
