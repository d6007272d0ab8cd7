/*
 * Takes the amulet's two percents from the configuration when it is built and on `update()`, so a
 * configuration set later reaches it only through that call.
 */
#include "game/tamagotchi/PetAmulet.h"

#include <utility>

#include "game/config/AmuletType.h"
#include "game/tamagotchi/TamagotchiConfig.h"

namespace nestora {

PetAmulet::PetAmulet(std::string type) : type_(std::move(type)) {
    update();
}

void PetAmulet::update() {
    happinessPercent_ = type_ == AmuletType::VESELIYA ? TamagotchiConfig::amuletFunSpeedPercentsDelta() : 0;
    hungerPercent_ = type_ == AmuletType::SITOSTI ? TamagotchiConfig::amuletSatietySpeedPercentsDelta() : 0;
}

}  // namespace nestora
