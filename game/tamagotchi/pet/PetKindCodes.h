#pragma once
// The codes of the two kinds of pet (class `PetSpecies`), as the pet model and the layouts name them.

#include <string>

namespace nestora {

/// Placeholder of the pet mode's species codes: the two the element factory names.
class PetSpecies final {
public:
    PetSpecies() = delete;
    static inline const std::string OWL = "OWL";
    static inline const std::string PAVLIN = "PAVLIN";
};

}  // namespace nestora
