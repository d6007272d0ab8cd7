#pragma once
// A pet amulet worn by the pet.

#include <string>

#include "game/tamagotchi/IPetAmulet.h"

namespace nestora {

/// The pet's amulet of a type (`AmuletType`): "veseliya" slows happiness, "sitosti" hunger, by
/// the configured percents; any other type does nothing.
class PetAmulet final : public IPetAmulet {
public:
    explicit PetAmulet(std::string type);

    int32_t happinessSpeedPercentsDelta() const override { return happinessPercent_; }
    int32_t hungerSpeedPercentsDelta() const override { return hungerPercent_; }
    void update() override;
    const std::string& type() const { return type_; }

private:
    std::string type_;
    int32_t happinessPercent_ = 0;
    int32_t hungerPercent_ = 0;
};

}  // namespace nestora
