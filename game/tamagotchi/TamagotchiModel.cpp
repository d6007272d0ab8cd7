#include "game/tamagotchi/TamagotchiModel.h"

#include <algorithm>

#include "game/figures/JsonValue.h"
#include "game/net/Connection.h"

namespace nestora {

void TamagotchiModel::initPet(const nlohmann::json& records) {
    const nlohmann::json* first = nullptr;
    if (records.is_array() && !records.empty()) first = &records.front();
    if (!first || !first->is_object()) {
        petID = 0;
        species.clear();
        name.clear();
        amulets.clear();
        return;
    }
    petID = JsonValue::intAt(*first, "pet_id");
    species = JsonValue::textAt(*first, "pet_species");
    name = Connection::decodeMessage(JsonValue::textAt(*first, "name"));
}

void TamagotchiModel::addAmuletById(int32_t id) {
    if (std::find(amulets.begin(), amulets.end(), id) == amulets.end()) amulets.push_back(id);
}

}  // namespace nestora
