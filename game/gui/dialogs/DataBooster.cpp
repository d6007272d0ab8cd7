/*
 * Copies one pack of a booster's catalogue record into plain fields.
 */
#include "game/gui/dialogs/DataBooster.h"

#include "game/figures/JsonValue.h"
#include "game/figures/boosters/BoosterInfo.h"
#include "game/mobile/Config.h"

namespace nestora {

DataBooster::DataBooster(const BoosterInfo* info, int32_t pack) {
    if (!info || pack == -1) return;
    name = info->name;
    boosterId = info->id;
    nomber = pack;
    // Any pack but 2 and 3 gets the key PACK_1: pack 7 does, though nomber stays 7.
    type = pack == 2 ? Config::PACK_2 : pack == 3 ? Config::PACK_3 : Config::PACK_1;
    if (const auto& p = info->pack(pack)) {
        cout = JsonValue::intAt(*p, "count");
        price = JsonValue::intAt(*p, "price");
        sale = JsonValue::intAt(*p, "sale");
    }
}

}  // namespace nestora
