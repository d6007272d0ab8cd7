#include "game/figures/AssetObjects.h"

#include "game/mobile/Config.h"

namespace nestora {

std::shared_ptr<nlohmann::json> AssetObjects::object(const std::string& name) {
    return getObject ? getObject(name) : nullptr;
}

std::shared_ptr<pugi::xml_document> AssetObjects::localizationXml(const std::string& code) {
    return getLocalizationXml ? getLocalizationXml(code) : nullptr;
}

std::map<int32_t, std::shared_ptr<nlohmann::json>> AssetObjects::getlevelsData(int32_t location) {
    std::map<int32_t, std::shared_ptr<nlohmann::json>> out;
    for (int32_t n = 1; n <= Config::LEVELS_IN_ONE_LOCATION; ++n) {
        const std::string name = "location-" + std::to_string(location) + "-level-" + std::to_string(n);
        auto record = object(name);
        if (!record || !record->is_object()) break;
        if (removeObject) removeObject(name);
        (*record)["location"] = location;
        (*record)["level"] = n;
        out[n] = record;
    }
    return out;
}

void AssetObjects::resetForTests() {
    getObject = nullptr;
    removeObject = nullptr;
    getLocalizationXml = nullptr;
}

}  // namespace nestora
