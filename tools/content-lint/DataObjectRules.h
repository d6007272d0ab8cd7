#pragma once
// What the game's readers need of each data object of the content.

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace nestora::content {

/// Checks the catalogue objects (by name) and level records against the fields their
/// readers take. Messages start with the object's name.
class DataObjectRules {
public:
    /// The catalogue objects the start-up group must hold.
    static const std::vector<std::string>& requiredCatalogues();

    /// Problems of one data object; objects without rules are only required to be JSON.
    static std::vector<std::string> check(const std::string& name, const nlohmann::json& object);

    /// Problems of a level record.
    static std::vector<std::string> checkLevel(const std::string& name, const nlohmann::json& level);
};

}  // namespace nestora::content
