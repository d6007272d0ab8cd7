#include "game/config/PriceBuyEgg.h"

#include <algorithm>
#include <stdexcept>

#include "game/figures/JsonValue.h"

namespace nestora {

void PriceBuyEgg::setPrice(const nlohmann::json& source) {
    if (!source.is_object() || !source.contains("data") || !source["data"].is_array())
        throw std::runtime_error("the egg packs have no data list");
    nlohmann::json packs = source["data"];
    std::stable_sort(packs.begin(), packs.end(), [](const nlohmann::json& a, const nlohmann::json& b) {
        return JsonValue::toNumber(a.is_object() ? a.value("egg", nlohmann::json()) : nlohmann::json()) <
               JsonValue::toNumber(b.is_object() ? b.value("egg", nlohmann::json()) : nlohmann::json());
    });
    packs_ = std::move(packs);
}

}  // namespace nestora
