#pragma once
// A food for the pet.

#include <string>

#include "game/tamagotchi/IPetFood.h"
#include "game/tamagotchi/items/PetItemBase.h"

namespace nestora {

/// A food item of a booster name: its hunger points, its freeze and its picture come from the
/// food table (an unknown name gives 50 points held 40 seconds, with the apple's picture).
class PetFood final : public PetItemBase, public IPetFood {
public:
    explicit PetFood(const std::string& boosterName);

    double hungerPoints() const override { return hungerPoints_; }
    void setHungerPoints(double value) override { hungerPoints_ = value; }
    double hungerFreezeSeconds() const override { return hungerFreezeSeconds_; }
    void setHungerFreezeSeconds(double value) override { hungerFreezeSeconds_ = value; }
    double x() const override { return PetItemBase::x(); }
    double y() const override { return PetItemBase::y(); }
    std::string boosterType() const override { return PetItemBase::boosterType(); }

private:
    double hungerPoints_ = 0;
    double hungerFreezeSeconds_ = 0;
};

}  // namespace nestora
