#pragma once
// A toy for the pet.

#include <string>

#include "game/tamagotchi/IPetToy.h"
#include "game/tamagotchi/items/PetItemBase.h"

namespace nestora {

/// A toy item of a booster name: its happiness points, its freeze and its picture come from the
/// toy table (an unknown name gives 50 points held 40 seconds, with the bubbles' picture).
class PetToy final : public PetItemBase, public IPetToy {
public:
    explicit PetToy(const std::string& boosterName);

    double happinessPoints() const override { return happinessPoints_; }
    void setHappinessPoints(double value) override { happinessPoints_ = value; }
    double happinessFreezeSeconds() const override { return happinessFreezeSeconds_; }
    void setHappinessFreezeSeconds(double value) override { happinessFreezeSeconds_ = value; }
    double x() const override { return PetItemBase::x(); }
    double y() const override { return PetItemBase::y(); }
    std::string boosterType() const override { return PetItemBase::boosterType(); }

private:
    double happinessPoints_ = 0;
    double happinessFreezeSeconds_ = 0;
};

}  // namespace nestora
