/*
 * Finds the folder of figures, loads the ten JSON tables from it and answers price and catalogue
 * lookups. Loading is all or nothing: the first unreadable file, or a table of the wrong shape,
 * gives no tables at all and a reason in `error`. The shapes checked at load are what the lookups
 * rely on later, so a lookup added for another table needs its own check, as `isFreeBooster` has.
 */
#include "server/game/GameTables.h"

#include <fstream>

#include "server/game/JsonValues.h"

namespace nestora::server {

namespace fs = std::filesystem;

namespace {
// Accepts an object or an array at the top; which of the two a table must be is decided in `load`.
// Parsing does not throw, so bad syntax ends in the same error as a bare number or string.
bool readFile(const fs::path& file, nlohmann::json& into, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read " + file.string();
        return false;
    }
    into = nlohmann::json::parse(in, nullptr, false);
    if (into.is_discarded() || !(into.is_object() || into.is_array())) {
        error = file.string() + " is not JSON";
        return false;
    }
    return true;
}

// Walks the catalogue and returns the key of the first entry with that name. Keys come in text
// order, "10" before "2", which decides between entries sharing a name.
std::string idByName(const nlohmann::json& catalogue, const std::string& name) {
    for (const auto& [key, entry] : catalogue.items()) {
        if (entry.is_object() && entry.value("name", std::string()) == name) return key;
    }
    return {};
}
}  // namespace

fs::path GameTables::figuresDirFor(const fs::path& contentDir, const std::vector<fs::path>& installFolders) {
    // Passing `ec` keeps the file test from throwing: a folder that cannot be examined counts as
    // one without tables. The code itself is not looked at.
    std::error_code ec;
    const auto holdsTables = [&ec](const fs::path& figures) {
        // "boosters.json" stands for the whole set here; if another table is missing from the
        // chosen folder, `load` fails rather than trying the next one.
        return fs::is_regular_file(figures / "boosters.json", ec);
    };
    // A content folder of packs keeps its figures zipped for the clients: only a folder that
    // holds the tables themselves is read.
    if (!contentDir.empty() && holdsTables(contentDir / "data" / "figures"))
        return contentDir / "data" / "figures";
    // The built asset tree beside the program (its build or its install), whatever the working folder.
    for (const auto& folder : installFolders)
        if (holdsTables(folder / "assets" / "data" / "figures"))
            return folder / "assets" / "data" / "figures";
    // The last resort is returned unchecked; if nothing is there, `load` reports the file it
    // cannot read.
    return fs::path("content") / "data" / "figures";
}

std::optional<GameTables> GameTables::load(const fs::path& dir, std::string& error) {
    GameTables tables;
    // The chain stops at the first failure, so `error` names that one file.
    if (!readFile(dir / "boosters.json", tables.boosters_, error) ||
        !readFile(dir / "amuletes.json", tables.amulets_, error) ||
        !readFile(dir / "bestShop.json", tables.bestShop_, error) ||
        !readFile(dir / "money.json", tables.money_, error) ||
        !readFile(dir / "prices.json", tables.prices_, error) ||
        !readFile(dir / "freeBooster.json", tables.freeBooster_, error) ||
        !readFile(dir / "cointPrice.json", tables.coinPrice_, error) ||
        !readFile(dir / "wheel.json", tables.wheel_, error) ||
        !readFile(dir / "dailyBonuses.json", tables.dailyBonuses_, error) ||
        !readFile(dir / "tamagotchiConfig.json", tables.petConfig_, error))
        return std::nullopt;
    // The order matters: `value` throws on anything but an object, so `wheel_` is tested before
    // its "prizes". An empty daily-bonus table is refused because its size is the length of the
    // cycle.
    if (!tables.boosters_.is_object() || !tables.amulets_.is_object() || !tables.money_.is_array() ||
        !tables.prices_.is_object() || !tables.bestShop_.is_object() || !tables.wheel_.is_object() ||
        !tables.wheel_.value("prizes", nlohmann::json()).is_array() || !tables.dailyBonuses_.is_object() ||
        tables.dailyBonuses_.empty() || !tables.petConfig_.is_object()) {
        error = "figures in " + dir.string() + " do not have the expected shapes";
        return std::nullopt;
    }
    return tables;
}

// The first entry whose "for" matches decides. A caller cannot tell an absent price from a price
// of 0.
std::int64_t GameTables::moneyPrice(const std::string& what) const {
    for (const auto& entry : money_) {
        if (entry.is_object() && entry.value("for", std::string()) == what)
            return intValue(entry["price"], 0);
    }
    return 0;
}

std::int64_t GameTables::priceValue(const std::string& what, std::int64_t fallback) const {
    auto it = prices_.find(what);
    return it == prices_.end() ? fallback : intValue(*it, fallback);
}

// 13 applies when the prices name no "max_location"; at start this also bounds the levels whose
// star points are loaded.
int GameTables::maxLocation() const {
    return static_cast<int>(priceValue("max_location", 13));
}

// Null covers both an unknown id and an entry that is not an object. The pointer leads into this
// object's own table, so it must not outlive the tables.
const nlohmann::json* GameTables::booster(const std::string& id) const {
    auto it = boosters_.find(id);
    return it != boosters_.end() && it->is_object() ? &*it : nullptr;
}

std::string GameTables::boosterIdByName(const std::string& name) const {
    return idByName(boosters_, name);
}

const nlohmann::json* GameTables::amulet(const std::string& id) const {
    auto it = amulets_.find(id);
    return it != amulets_.end() && it->is_object() ? &*it : nullptr;
}

std::string GameTables::amuletIdByName(const std::string& name) const {
    return idByName(amulets_, name);
}

// `load` does not check this table's shape, so a missing or odd "booster" list simply means that
// no booster is free. Names must match exactly.
bool GameTables::isFreeBooster(const std::string& name) const {
    auto it = freeBooster_.find("booster");
    if (it == freeBooster_.end() || !it->is_array()) return false;
    for (const auto& item : *it) {
        if (item.is_string() && item.get<std::string>() == name) return true;
    }
    return false;
}

}  // namespace nestora::server
