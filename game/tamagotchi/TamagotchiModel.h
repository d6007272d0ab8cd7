#pragma once
// The player's pet, as the profile and the server commands see it.

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace nestora {

/// The pet model: the pet's id (0 = none), its species and name, the seconds its species adds
/// to the life regeneration time, and the ids of the amulets it wears. Made with no pet data
/// it has no pet.
class TamagotchiModel {
public:
    TamagotchiModel() = default;

    /// Takes the pet from the server's pet records (the first one counts): `pet_id`,
    /// `pet_species` and `name` (URL-encoded on the wire). Nothing, or an empty list, leaves
    /// no pet: species none, pet id 0, no amulets.
    void initPet(const nlohmann::json& records = nullptr);
    /// The pet wears that amulet from now on (once).
    void addAmuletById(int32_t id);

    int32_t petID = 0;
    std::string species;
    std::string name;
    int32_t abilityRegeneration = 0;
    double happiness = 100;
    double hunger = 100;
    std::vector<int32_t> amulets;
};

}  // namespace nestora
