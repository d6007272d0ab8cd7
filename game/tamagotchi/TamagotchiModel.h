#pragma once
// The player's pet, as the profile sees it.

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace nestora {

/// The pet model: the pet's id (0 = none), its species, and the seconds its species adds to
/// the life regeneration time. Made with no pet data it has no pet.
class TamagotchiModel {
public:
    TamagotchiModel() = default;

    int32_t petID = 0;
    /// "OWL" or "PAVLIN" (PetSpecies); empty before a species has been chosen.
    std::string petSpecies;
    int32_t abilityRegeneration = 0;
    double happiness = 100;
    double hunger = 100;
};

}  // namespace nestora
