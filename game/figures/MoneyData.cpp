/*
 * Puts server prices onto the balance fields in two steps: setDataMoney just stores the list, and
 * the prices change when initDataMoney is called afterwards.
 */
#include "game/figures/MoneyData.h"

#include <cstdint>
#include <string>

#include "game/figures/BalanceData.h"
#include "game/figures/JsonValue.h"

namespace nestora {

namespace {
int32_t* fieldFor(const std::string& name) {
    if (name == "for_bestResult") return &BalanceData::for_bestResult;
    if (name == "for_buy_open_location") return &BalanceData::for_buy_open_location;
    if (name == "for_wheel") return &BalanceData::for_wheel;
    return nullptr;
}
}  // namespace

void MoneyData::setDataMoney(const nlohmann::json& list) {
    list_ = list;
}

void MoneyData::initDataMoney() {
    if (!list_.is_array()) return;
    for (const auto& entry : list_) {
        if (!entry.is_object()) continue;
        int32_t* field = fieldFor("for_" + JsonValue::textAt(entry, "for"));
        // A 0 is final: once a field holds it, later entries for the same name are passed over.
        if (field && *field != 0) *field = JsonValue::intAt(entry, "price");
    }
}

}  // namespace nestora
