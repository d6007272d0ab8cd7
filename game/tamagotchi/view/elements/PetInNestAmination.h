#pragma once
// The pet resting in its nest, for the layouts.

#include <string>

#include "game/gui/dialogs/BaseVexelElement.h"

namespace nestora {

/// "PITOMNIK_" + species, looping; of its bird parts only the plain resting bird is shown.
class PetInNestAmination final : public BaseVexelElement {
public:
    explicit PetInNestAmination(std::string species);

    std::string petSpecies;

    bool elementIsEnabledToAdd(const std::string& partName) override;
    void tick() override;
    void destructor() override;
};

}  // namespace nestora
