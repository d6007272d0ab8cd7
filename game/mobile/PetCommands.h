#pragma once
// The headless commands of the pet: choosing it, naming it and logging it.

#include <string>

namespace nestora {

/// `pet-choose SPECIES` (the species choice's `Connection::chooseBird`), `pet-name NAME` (the
/// first naming: the name set and `Connection::setNamePet` sent) and `log-pet` ("[pet] " +
/// JSON of the pet model and what its abilities give now).
class PetCommands final {
public:
    PetCommands() = delete;
    static void registerCommands();
    static std::string choose(const std::string& arguments);
    static std::string name(const std::string& arguments);
    static std::string logPet(const std::string& arguments);
};

}  // namespace nestora
