#pragma once
// The two kinds of pet.

#include <string>

namespace nestora {

/// The species the choice sends and the server returns in "pet_species".
class PetSpecies final {
public:
    PetSpecies() = delete;
    static inline const std::string PAVLIN = "PAVLIN";  // peacock
    static inline const std::string OWL = "OWL";
};

}  // namespace nestora
