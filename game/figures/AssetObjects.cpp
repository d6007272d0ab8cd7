/*
 * Answers content lookups through replaceable hooks, and falls back to the asset library for each
 * hook that is empty. The hooks are checked on every call, so one can be installed or cleared at
 * any time. getlevelsData goes through the same wrappers, so it works on whichever source is
 * installed.
 */
#include "game/figures/AssetObjects.h"

#include "game/AssetLib.h"
#include "game/mobile/Config.h"

#include "vexel/runtime/TestReset.h"

namespace nestora {

// Without an installed lookup (tests install their own) the asset library answers.
std::shared_ptr<nlohmann::json> AssetObjects::object(const std::string& name) {
    return getObject ? getObject(name) : AssetLib::getObject(name);
}

std::shared_ptr<pugi::xml_document> AssetObjects::localizationXml(const std::string& code) {
    return getLocalizationXml ? getLocalizationXml(code) : AssetLib::getLocalizationXml(code);
}

void AssetObjects::remove(const std::string& name) {
    if (removeObject)
        removeObject(name);
    else
        AssetLib::getAssetManager().removeObject(name);
}

std::map<int32_t, std::shared_ptr<nlohmann::json>> AssetObjects::getlevelsData(int32_t location) {
    std::map<int32_t, std::shared_ptr<nlohmann::json>> out;
    for (int32_t n = 1; n <= Config::LEVELS_IN_ONE_LOCATION; ++n) {
        const std::string name = "location-" + std::to_string(location) + "-level-" + std::to_string(n);
        auto record = object(name);
        if (!record || !record->is_object()) break;
        // The record stays alive through the shared pointer. Since it leaves the library here, a
        // second call for the same location finds no level 1 and returns an empty map.
        remove(name);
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

namespace {
const vexel::TestReset resetsAssetObjects{vexel::ResetStage::Services, &AssetObjects::resetForTests};
}  // namespace

}  // namespace nestora
