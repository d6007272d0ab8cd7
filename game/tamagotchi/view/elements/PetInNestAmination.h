#pragma once
// Stands where the pet mode's element will be until it is built.

#include <string>
#include <utility>

#include "game/gui/fabrics/PendingElement.h"

namespace nestora {

/// Placeholder of the pet mode's element for "PITOMNIK_OWL", "PITOMNIK_PAVLIN": an empty container that keeps
/// what the element factory gives it. The owner's class replaces this file.
class PetInNestAmination : public PendingElement {
public:
    explicit PetInNestAmination(std::string species)
        : PendingElement("PetInNestAmination"), species(std::move(species)) {}

    /// The species, "OWL" or "PAVLIN".
    std::string species;
};

}  // namespace nestora
