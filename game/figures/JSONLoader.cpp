#include "game/figures/JSONLoader.h"

#include "game/config/PriceBuyEgg.h"
#include "game/figures/AssetObjects.h"
#include "game/figures/UserAmuletes.h"
#include "game/figures/UserBoosters.h"
#include "game/mobile/Config.h"

namespace nestora {

void JSONLoader::load() {
    if (auto boosters = AssetObjects::object("boosters")) UserBoosters::setDataBoosters(*boosters);
    if (auto amuletes = AssetObjects::object("amuletes")) UserAmuletes::setDataAmulet(*amuletes);
    if (auto bestShop = AssetObjects::object("bestShop")) Config::bestShop = *bestShop;
    // Without the object the free boosters stay as they were.
    if (auto free = AssetObjects::object("freeBooster");
        free && free->is_object() && free->contains("booster"))
        Config::freeBooster = (*free)["booster"];
    // A "cointPrice" without its list leaves the egg packs as they were.
    if (Config::isMobile && Config::priceUserBuyEgg)
        if (auto coins = AssetObjects::object("cointPrice");
            coins && coins->is_object() && coins->contains("data"))
            Config::priceUserBuyEgg->setPrice(*coins);
}

}  // namespace nestora
