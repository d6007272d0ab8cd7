#pragma once
// How the profile reaches the content the asset library holds.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

namespace nestora {

/// The lookups of the asset library that the profile, the catalogues and the texts use.
/// Tests install their own; when none is installed the asset library (`AssetLib`) answers.
class AssetObjects {
public:
    AssetObjects() = delete;

    /// The data object of that name (shared: what a reader writes into it stays), or null.
    static inline std::function<std::shared_ptr<nlohmann::json>(const std::string& name)> getObject;
    /// Takes a data object out of the library (no effect when absent).
    static inline std::function<void(const std::string& name)> removeObject;
    /// The localisation document of a language code, or null.
    static inline std::function<std::shared_ptr<pugi::xml_document>(const std::string& code)>
        getLocalizationXml;

    static std::shared_ptr<nlohmann::json> object(const std::string& name);
    static std::shared_ptr<pugi::xml_document> localizationXml(const std::string& code);
    static void remove(const std::string& name);
    /// The level records of a location: "location-L-level-N" for N = 1.. until the first
    /// missing one, each taken out of the library and stamped with "location" and "level".
    static std::map<int32_t, std::shared_ptr<nlohmann::json>> getlevelsData(int32_t location);

    static void resetForTests();
};

}  // namespace nestora
