// The nursery's pet: one pet per player, of a species of the server's pet table, fed and played
// with from the player's own food and toy boosters. Hunger and happiness run down with time as
// the client shows them; an item raises its need from the value it has now and holds it for the
// item's freeze time.
#include <algorithm>

#include "protocol/WireCodec.h"
#include "server/game/CommandContext.h"
#include "server/game/JsonValues.h"

namespace nestora::server {

namespace {
constexpr size_t kMinNameLetters = 2;
constexpr size_t kMaxNameLetters = 15;
constexpr double kFull = 100.0;
constexpr double kHungerPerHour = 4.16;
constexpr double kHappinessPerHour = 2.08;
constexpr double kMaxAmuletPercent = 99.0;

/// One of the two needs with the amulet that slows it and its rate.
struct Need {
    const char* key;     ///< "hunger" or "happiness"
    const char* amulet;  ///< the pet amulet that slows it
    const char* percentKey;
    double perHour;
};
constexpr Need kHunger{"hunger", "sitosti", "amuletSatietySpeedPercentsDelta", kHungerPerHour};
constexpr Need kHappiness{"happiness", "veseliya", "amuletFunSpeedPercentsDelta", kHappinessPerHour};

bool hasPet(const CommandContext& c) {
    return intField(c.model.state().pet, "pet_id", 0) > 0;
}

bool isSpecies(const CommandContext& c, const std::string& species) {
    for (const auto& known : c.tables.petConfig().value("species", nlohmann::json::array())) {
        if (known == species) return true;
    }
    return false;
}

// The slow-down of a need by the pet amulets bound to the pet, in percent.
double amuletPercent(const CommandContext& c, const Need& need) {
    const auto petId = intField(c.model.state().pet, "pet_id", 0);
    const double each = static_cast<double>(intField(c.tables.petConfig(), need.percentKey, 25));
    double percent = 0;
    for (const auto& [id, boundTo] : c.model.state().amulets.items()) {
        const auto* entry = c.tables.amulet(id);
        if (entry && entry->value("name", std::string()) == need.amulet && intValue(boundTo, 0) == petId)
            percent += each;
    }
    return std::min(percent, kMaxAmuletPercent);
}

// The need as the client reads it now: the stored value, held until the freeze ends, then
// falling by its rate from the later of its update time and the freeze's end.
double needNow(const CommandContext& c, const Need& need) {
    const auto& pet = c.model.state().pet;
    const std::string key = need.key;
    const double stored = pet.value(key, kFull);
    const std::int64_t unfreeze = intField(pet, (key + "_unfreezeTime").c_str(), 0);
    if (c.now < unfreeze) return std::clamp(stored, 0.0, kFull);
    const std::int64_t from = std::max(intField(pet, (key + "_updTime").c_str(), c.now), unfreeze);
    double rate = need.perHour;
    if (const double percent = amuletPercent(c, need); percent > 0) rate *= 1 - percent / 100;
    return std::clamp(stored - static_cast<double>(c.now - from) / 3600.0 * rate, 0.0, kFull);
}

// The number of letters of a name of Latin and basic Cyrillic letters (UTF-8); 0 for any other
// text.
size_t nameLetters(const std::string& name) {
    size_t letters = 0;
    for (size_t i = 0; i < name.size(); ++letters) {
        const auto b = static_cast<unsigned char>(name[i]);
        if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z')) {
            ++i;
            continue;
        }
        if (i + 1 >= name.size() || (b & 0xE0) != 0xC0) return 0;
        const unsigned code = ((b & 0x1Fu) << 6) | (static_cast<unsigned char>(name[i + 1]) & 0x3Fu);
        if ((static_cast<unsigned char>(name[i + 1]) & 0xC0) != 0x80 || code < 0x410 || code > 0x44F)
            return 0;
        i += 2;
    }
    return letters;
}

bool isPetName(const std::string& name) {
    const size_t letters = nameLetters(name);
    return letters >= kMinNameLetters && letters <= kMaxNameLetters;
}

bool isThisPet(const CommandContext& c) {
    return hasPet(c) && intField(c.command, "petID", -1) == intField(c.model.state().pet, "pet_id", 0);
}

void chooseBird(CommandContext& c) {
    const std::string species = textField(c.command, "birdSpecies");
    if (!isSpecies(c, species)) {
        refuseCommand(c, "unknown_species");
    } else if (hasPet(c)) {
        refuseCommand(c, "already_has_pet");
    } else {
        const std::int64_t id = std::max<std::int64_t>(1, intField(c.state().extra, "next_pet_id", 1));
        c.state().extra["next_pet_id"] = id + 1;
        c.state().pet = {{"pet_id", id},
                         {"pet_species", species},
                         {"name", ""},
                         {"happiness", kFull},
                         {"hunger", kFull},
                         {"hunger_updTime", c.now},
                         {"happiness_updTime", c.now},
                         {"hunger_unfreezeTime", 0},
                         {"happiness_unfreezeTime", 0}};
    }
    c.reply["tamagotchi"] = petView(c);
    c.reply["users_amuletes"] = c.model.amuletsView();
}

// The name arrives URL-encoded and is kept so, as the client reads it back. The first name is
// free; a rename costs the table's price.
void name(CommandContext& c, bool rename) {
    const std::string text = WireCodec::decodeMessage(textField(c.command, "pet_name"));
    const std::int64_t price = c.tables.priceValue("buy_name_pet", 50);
    if (!isThisPet(c)) {
        refuseCommand(c, "no_pet");
    } else if (!isPetName(text)) {
        refuseCommand(c, "malformed");
    } else if (!rename && !c.state().pet.value("name", std::string()).empty()) {
        refuseCommand(c, "already_named");
    } else if (rename && !c.model.pay(price)) {
        refuseCommand(c, "not_enough_money");
    } else {
        c.state().pet["name"] = WireCodec::encodeMessage(text);
    }
    c.reply["tamagotchi"] = petView(c);
    c.reply["user"] = c.model.userView();
}

void give(CommandContext& c, const char* field, const char* type, const Need& need) {
    const std::string id = textField(c.command, field);
    const auto* entry = c.tables.booster(id);
    const std::string itemName = entry ? entry->value("name", std::string()) : std::string();
    const auto& items = c.tables.petConfig().value("items", nlohmann::json::object());
    if (!isThisPet(c)) {
        refuseCommand(c, "no_pet");
    } else if (!entry || entry->value("type", std::string()) != type || !items.contains(itemName)) {
        refuseCommand(c, "unknown_item");
    } else if (c.model.boosterCount(id) <= 0) {
        refuseCommand(c, "none_left");
    } else {
        const auto& item = items[itemName];
        const std::string key = need.key;
        auto& pet = c.state().pet;
        const double raised =
            std::clamp(needNow(c, need) + static_cast<double>(intField(item, "points", 0)), 0.0, kFull);
        c.model.addBoosters(id, -1);
        pet[key] = raised;
        pet[key + "_updTime"] = c.now;
        pet[key + "_unfreezeTime"] =
            std::max(intField(pet, (key + "_unfreezeTime").c_str(), 0), c.now + intField(item, "freeze", 0));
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
    t["setNamePet"] = [](CommandContext& c) { name(c, false); };
    t["validRenamePet"] = [](CommandContext& c) { name(c, true); };
    t["petGiveFood"] = [](CommandContext& c) { give(c, "foodBoosterID", "food", kHunger); };
    t["petGiveToy"] = [](CommandContext& c) { give(c, "toyBoosterID", "toy", kHappiness); };
    t["resetTamagotchi"] = resetPet;
}

}  // namespace nestora::server
