#include "game/tamagotchi/TamagotchiModel.h"

#include <algorithm>

#include "game/figures/JsonValue.h"
#include "game/net/Connection.h"

namespace nestora {

void TamagotchiModel::initPet(const nlohmann::json& pets) {
    if (!JsonValue::truthy(pets)) {
        petSpecies.clear();
        petID = 0;
        return;
    }
    if (!pets.is_array() || pets.empty() || !pets.front().is_object()) return;
    const nlohmann::json& r = pets.front();
    petID = JsonValue::intAt(r, "pet_id");
    petSpecies = JsonValue::textAt(r, "pet_species");
    if (r.contains("happiness")) happiness = std::clamp(JsonValue::toNumber(r["happiness"]), 0.0, 100.0);
    if (r.contains("hunger")) hunger = std::clamp(JsonValue::toNumber(r["hunger"]), 0.0, 100.0);
    const std::string name = Connection::decodeMessage(JsonValue::textAt(r, "name"));
    if (!name.empty()) petName = name;
}

void TamagotchiModel::amuletsSet(const nlohmann::json& ownedAmulets) {
    if (petID == 0) return;
    amuletIds.clear();
    if (!ownedAmulets.is_array()) return;
    for (const auto& r : ownedAmulets)
        if (r.is_object() && r.contains("pet_id") && JsonValue::sameValue(r["pet_id"], petID))
            amuletIds.push_back(JsonValue::intAt(r, "amulete_id"));
}

void TamagotchiModel::addAmuletById(int32_t id) {
    if (std::find(amuletIds.begin(), amuletIds.end(), id) == amuletIds.end()) amuletIds.push_back(id);
}

}  // namespace nestora
