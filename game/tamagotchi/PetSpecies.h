#pragma once
// The species a pet can be.

#include <string>

namespace nestora {

/// Species texts of the pet model.
class PetSpecies final {
public:
    PetSpecies() = delete;
    static inline const std::string OWL = "OWL";
    static inline const std::string PAVLIN = "PAVLIN";
};

}  // namespace nestora
