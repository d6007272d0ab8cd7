/*
 * Keeps the egg packs sorted by egg count and answers questions about them by position. Loading
 * copies, sorts and then installs the list; the numbered getters all go through pack(), so they
 * share its range check, while getEggPrice scans the list itself.
 */
#include "game/config/PriceBuyEgg.h"

#include <algorithm>
#include <stdexcept>

#include "game/figures/AssetObjects.h"
#include "game/figures/JsonValue.h"

namespace nestora {

namespace {
// The object test comes first because value() throws on any other JSON type; such a record sorts
// as 0 eggs.
double eggsOf(const nlohmann::json& record) {
    return record.is_object() ? JsonValue::toNumber(record.value("egg", nlohmann::json())) : 0;
}
}  // namespace

// Testing for "data" here keeps setPrice from throwing when the content lacks it.
PriceBuyEgg::PriceBuyEgg() {
    if (auto source = AssetObjects::object("cointPrice");
        source && source->is_object() && source->contains("data"))
        setPrice(*source);
}

void PriceBuyEgg::setPrice(const nlohmann::json& source) {
    if (!source.is_object() || !source.contains("data") || !source["data"].is_array())
        throw std::runtime_error("the egg packs have no data list");
    // Work on a copy: packs_ is replaced only after the sort, so a throw leaves the old table
    // whole.
    nlohmann::json packs = source["data"];
    // Stable, so packs with equal eggs keep their source order and therefore their numbers.
    std::stable_sort(packs.begin(), packs.end(),
                     [](const nlohmann::json& a, const nlohmann::json& b) { return eggsOf(a) < eggsOf(b); });
    packs_ = std::move(packs);
}

// With three packs, 3 reads index 2, while 0 and 4 give null. The pointer is valid only until the
// next setPrice.
const nlohmann::json* PriceBuyEgg::pack(int32_t n) const {
    if (n < 1 || static_cast<size_t>(n) > packs_.size()) return nullptr;
    const auto& record = packs_[static_cast<size_t>(n - 1)];
    return record.is_object() ? &record : nullptr;
}

// `outside` covers a missing pack only, not a missing field.
std::string PriceBuyEgg::textOf(int32_t n, const char* field, const std::string& outside) const {
    const auto* record = pack(n);
    if (!record) return outside;
    return JsonValue::textAt(*record, field);
}

bool PriceBuyEgg::flagOf(int32_t n, const char* field) const {
    const auto* record = pack(n);
    // contains() must come first: [] on a const object requires the key to exist.
    return record && record->contains(field) && JsonValue::truthy((*record)[field]);
}

int32_t PriceBuyEgg::getEggPrice(int32_t price) const {
    for (const auto& record : packs_)
        if (record.is_object() && record.contains("price") && JsonValue::sameValue(record["price"], price))
            return JsonValue::intAt(record, "egg");
    return 0;
}

std::string PriceBuyEgg::getEggCountOnNumber(int32_t n) const {
    return textOf(n, "egg", "");
}
std::string PriceBuyEgg::getPriceCountOnNumber(int32_t n) const {
    return textOf(n, "price", "");
}
std::string PriceBuyEgg::getPriceLocalizedOnNumber(int32_t n) const {
    return textOf(n, "localizedPrice", "");
}
std::string PriceBuyEgg::getOldPrice(int32_t n) const {
    return textOf(n, "oldprice", "0");
}
std::string PriceBuyEgg::getBonusCountOnNumber(int32_t n) const {
    return textOf(n, "bonus", "");
}
std::string PriceBuyEgg::getProcCountOnNumber(int32_t n) const {
    return textOf(n, "percent", "");
}
bool PriceBuyEgg::getPopular(int32_t n) const {
    return flagOf(n, "popular");
}
int32_t PriceBuyEgg::getGoldEggForExchange(int32_t n) const {
    const auto* record = pack(n);
    return record ? JsonValue::intAt(*record, "egg_gold") : -1;
}
bool PriceBuyEgg::getExchangePopular(int32_t n) const {
    return flagOf(n, "exchangePopular");
}
std::string PriceBuyEgg::getBonusExchange(int32_t n) const {
    return textOf(n, "bonus_exchange", "");
}

}  // namespace nestora
