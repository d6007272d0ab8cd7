/*
 * Turns one catalogue record into plain fields at construction, so later readers need no JSON
 * lookups for them; the sale packs stay JSON.
 */
#include "game/figures/boosters/BoosterInfo.h"

#include "game/figures/JsonValue.h"

namespace nestora {

namespace {
// Returns a copy, or nothing when the key is missing or holds null, a list or a number, so a pack
// that is present is always an object.
std::optional<nlohmann::json> packOf(const nlohmann::json& record, const char* key) {
    auto it = record.find(key);
    if (it == record.end() || !it->is_object()) return std::nullopt;
    return *it;
}
}  // namespace

BoosterInfo::BoosterInfo(const nlohmann::json& record) {
    if (!record.is_object()) return;
    id = JsonValue::textAt(record, "id");
    name = JsonValue::textAt(record, "name");
    price = JsonValue::intAt(record, "price");
    need = JsonValue::intAt(record, "need");
    type = JsonValue::textAt(record, "type");
    image = JsonValue::textAt(record, "image");
    count = JsonValue::intAt(record, "count");
    share = JsonValue::intAt(record, "share");
    count_uses_on_level = JsonValue::intAt(record, "count_uses_on_level");
    pack_1 = packOf(record, "pack_1");
    pack_2 = packOf(record, "pack_2");
    pack_3 = packOf(record, "pack_3");
}

// The reference points into this object and must not outlive it.
const std::optional<nlohmann::json>& BoosterInfo::pack(int32_t number) const {
    if (number == 2) return pack_2;
    if (number == 3) return pack_3;
    return pack_1;
}

}  // namespace nestora
