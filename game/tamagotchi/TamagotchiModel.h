#pragma once
// The player's pet, as the profile and the reply reader see it.

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace nestora {

/// The pet model: the pet's id (0 = none), its species, its name, the seconds its species
/// adds to the life regeneration time, happiness and hunger, and the ids of the amulets bound
/// to it. Made with no pet data it has no pet. Decay over time, items, views and the
/// abilities come with the pet mode.
class TamagotchiModel {
public:
    TamagotchiModel() = default;

    int32_t petID = 0;
    /// "OWL" or "PAVLIN" (PetSpecies); empty before a species has been chosen.
    std::string petSpecies;
    std::string petName;
    int32_t abilityRegeneration = 0;
    double happiness = 100;
    double hunger = 100;
    /// Catalogue ids of the amulets the pet wears, in the order they were added.
    std::vector<int32_t> amuletIds;

    /// Takes the first record of the server's pet list. Nothing (or a false value) means no
    /// pet: species none and id 0, the rest kept. An empty list changes nothing.
    void initPet(const nlohmann::json& pets = nullptr);
    /// With a pet, its amulets become the records of the list bound to its id, in list order.
    void amuletsSet(const nlohmann::json& ownedAmulets);
    /// The pet wears that amulet from now on (once).
    void addAmuletById(int32_t id);
    /// Rereads what the amulets do after the pet configuration changed (pet mode).
    void amuletsRefreshValues() {}
    /// Rereads the species' values after the pet configuration changed (pet mode).
    void reinitConfigValues() {}
    /// Brings the pet's abilities up to date with its state (pet mode; nothing to do yet).
    void invalidateAbilities() {}
    /// How much faster the pet makes the level's cloud charge; 1 with no pet or abilities off.
    double abilityTuchaFactor = 1;
};

}  // namespace nestora
