/*
 * Lets a headless script choose, name and log the player's pet. Each handler checks its
 * preconditions first and returns a message if one fails, or an empty string once its work is done
 * or its request handed over. Choosing and naming go out through Connection, while logging only
 * reads the player and the pet model and writes one JSON line.
 */
#include "game/mobile/PetCommands.h"

#include <nlohmann/json.hpp>

#include "game/figures/User.h"
#include "game/mobile/Config.h"
#include "game/net/Connection.h"
#include "game/tamagotchi/PetKinds.h"
#include "game/tamagotchi/PetNameRule.h"
#include "game/tamagotchi/TamagotchiModel.h"
#include "game/tamagotchi/items/PetItemBase.h"
#include "game/utils/Log.h"
#include "protocol/JsonText.h"
#include "vexel/headless/ScriptExtensions.h"

namespace nestora {

void PetCommands::registerCommands() {
    vexel::ScriptExtensions::add("pet-choose", {"pet-choose PAVLIN|OWL", true, choose});
    vexel::ScriptExtensions::add("pet-name", {"pet-name NAME", true, name});
    vexel::ScriptExtensions::add("log-pet", {"log-pet", false, logPet});
}

std::string PetCommands::choose(const std::string& arguments) {
    if (!Config::iam) return "no player";
    // The whole argument string is compared, so extra blanks or words are refused as well.
    if (arguments != PetSpecies::PAVLIN && arguments != PetSpecies::OWL)
        return "no species: " + arguments + " (PAVLIN or OWL)";
    // The species is copied into the callback, which therefore does not depend on `arguments`
    // outliving this call. The empty return says only that the request was made; the log line
    // comes from the callback.
    Connection::chooseBird(arguments, [species = arguments] { Log::add("[pet] chose " + species); });
    return {};
}

std::string PetCommands::name(const std::string& arguments) {
    // The player is tested before the pet because the second test dereferences the player.
    if (!Config::iam || !Config::iam->hasTamagotchi()) return "no pet";
    if (!PetNameRule::accepts(arguments)) return "the naming refuses the name: " + arguments;
    TamagotchiModel& pet = Config::iam->tamagotchiModel();
    // The model takes the name before the request goes out, and nothing here waits for an answer
    // or undoes the name.
    pet.setPetName(arguments);
    Connection::setNamePet(arguments, pet.petID());
    return {};
}

std::string PetCommands::logPet(const std::string&) {
    if (!Config::iam) return "no player";
    // Only a player is required, not a pet: hasTamagotchi is not asked, and an empty species or
    // name is reported as null.
    TamagotchiModel& pet = Config::iam->tamagotchiModel();
    nlohmann::json items = nlohmann::json::array();
    // Entries that are not PetItemBase or have an empty booster type are left out, so the logged
    // list can be shorter than the model's.
    for (const auto& item : pet.items())
        if (const auto* petItem = dynamic_cast<const PetItemBase*>(item.get()))
            if (!petItem->boosterType().empty()) items.push_back(petItem->boosterType());
    const auto textOrNull = [](const std::string& s) {
        return s.empty() ? nlohmann::json() : nlohmann::json(s);
    };
    const nlohmann::json report = {{"id", pet.petID()},
                                   {"species", textOrNull(pet.petSpecies)},
                                   {"name", textOrNull(pet.petName())},
                                   {"hunger", pet.hunger()},
                                   {"happiness", pet.happiness()},
                                   {"state", pet.state()},
                                   {"abilities", pet.abilitiesEnabled()},
                                   {"regeneration", pet.abilityRegeneration()},
                                   {"cloudFactor", pet.abilityTuchaFactor()},
                                   {"lifeSeconds", Config::iam->time_regeneration()},
                                   {"items", items}};
    Log::add("[pet]", protocol::writeJson(report, protocol::JsonCharset::Raw));
    return {};
}

}  // namespace nestora
