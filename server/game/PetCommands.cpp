// The nursery's pet: one pet per player, fed and played with from the player's own food and
// toy boosters.
#include <algorithm>

#include "protocol/WireCodec.h"
#include "server/game/CommandContext.h"
#include "server/game/JsonValues.h"

namespace nestora::server {

namespace {
constexpr size_t kMaxSpeciesChars = 32;
constexpr size_t kMaxNameBytes = 64;
constexpr int kFull = 100;

bool isSpecies(const std::string& text) {
    return !text.empty() && text.size() <= kMaxSpeciesChars &&
           std::all_of(text.begin(), text.end(), [](char ch) { return (ch >= 'a' && ch <= 'z') || ch == '_'; });
}

void refuse(CommandContext& c, const std::string& why) {
    c.log("game: " + c.command.value("act", std::string()) + " refused for " + c.network + ":" + c.userId + ": " + why);
    c.reply["error"] = why;
}

bool hasPet(const CommandContext& c) { return intField(c.model.state().pet, "pet_id", 0) > 0; }

void chooseBird(CommandContext& c) {
    const std::string species = textField(c.command, "birdSpecies");
    if (!isSpecies(species)) {
        refuse(c, "malformed");
    } else if (hasPet(c)) {
        refuse(c, "already_has_pet");
    } else {
        c.state().pet = {{"pet_id", 1},          {"pet_species", species},     {"name", ""},
                         {"happiness", kFull},   {"hunger", kFull},            {"hunger_updTime", c.now},
                         {"happiness_updTime", c.now}, {"hunger_unfreezeTime", 0}, {"happiness_unfreezeTime", 0}};
    }
    c.reply["tamagotchi"] = petView(c);
    c.reply["users_amuletes"] = c.model.amuletsView();
}

// The name arrives URL-encoded and is kept so, as the client reads it back.
void setName(CommandContext& c) {
    const std::string name = WireCodec::decodeMessage(textField(c.command, "pet_name"));
    if (!hasPet(c)) {
        refuse(c, "no_pet");
    } else if (name.empty() || name.size() > kMaxNameBytes) {
        refuse(c, "malformed");
    } else {
        c.state().pet["name"] = WireCodec::encodeMessage(name);
    }
    c.reply["tamagotchi"] = petView(c);
}

void give(CommandContext& c, const char* field, const char* type, const char* need) {
    const std::string id = textField(c.command, field);
    const auto* entry = c.tables.booster(id);
    if (!hasPet(c)) {
        refuse(c, "no_pet");
    } else if (!entry || entry->value("type", std::string()) != type) {
        refuse(c, "unknown_item");
    } else if (c.model.boosterCount(id) <= 0) {
        refuse(c, "none_left");
    } else {
        c.model.addBoosters(id, -1);
        c.state().pet[need] = kFull;
        c.state().pet[std::string(need) + "_updTime"] = c.now;
    }
    c.reply["tamagotchi"] = petView(c);
    c.reply["user_boosters"] = c.model.boostersView();
}

void resetPet(CommandContext& c) {
    c.state().pet = nlohmann::json::object();
    c.reply["tamagotchi"] = nullptr;
}
}  // namespace

nlohmann::json petView(const CommandContext& c) {
    const auto& pet = c.model.state().pet;
    if (intField(pet, "pet_id", 0) <= 0) return nullptr;
    nlohmann::json record = pet;
    record["fetch_data_time"] = c.now;
    return nlohmann::json::array({record});
}

void addPetCommands(std::unordered_map<std::string, CommandHandler>& t) {
    t["chooseBird"] = chooseBird;
    t["setNamePet"] = setName;
    t["validRenamePet"] = setName;
    t["petGiveFood"] = [](CommandContext& c) { give(c, "foodBoosterID", "food", "hunger"); };
    t["petGiveToy"] = [](CommandContext& c) { give(c, "toyBoosterID", "toy", "happiness"); };
    t["resetTamagotchi"] = resetPet;
}

}  // namespace nestora::server
