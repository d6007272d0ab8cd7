#pragma once
// The server's own price lists and catalogues, read from the same figures the client ships.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "server/game/LevelStarPoints.h"

namespace nestora::server {

/// Catalogues and prices the server charges by. Loaded once at start; read-only afterwards,
/// so every request thread may read it.
class GameTables {
public:
    /// Reads boosters, amuletes, bestShop, money, prices, freeBooster, cointPrice, wheel,
    /// dailyBonuses and tamagotchiConfig from a folder of figures. None (with the reason in `error`) when a
    /// file is missing or malformed.
    static std::optional<GameTables> load(const std::filesystem::path& figuresDir, std::string& error);
    /// The figures folder to use: `<content>/data/figures` when it holds the tables (a folder of
    /// packs keeps them zipped there), else `assets/data/figures` of the first install folder
    /// that holds them, else `content/data/figures` under the working folder (a run from the
    /// source tree).
    static std::filesystem::path figuresDirFor(const std::filesystem::path& contentDir,
                                               const std::vector<std::filesystem::path>& installFolders = {});

    const nlohmann::json& boosters() const { return boosters_; }
    const nlohmann::json& amulets() const { return amulets_; }
    const nlohmann::json& bestShop() const { return bestShop_; }
    const nlohmann::json& money() const { return money_; }
    const nlohmann::json& prices() const { return prices_; }
    const nlohmann::json& freeBooster() const { return freeBooster_; }
    const nlohmann::json& coinPrice() const { return coinPrice_; }
    /// The wheel of fortune: "prizes", "first", "buy", "randomAmulets", "moneyAmulet",
    /// "randomFriendBooster".
    const nlohmann::json& wheel() const { return wheel_; }
    /// The daily bonus of each day of the cycle, keyed "1" to "5": {money, bonusId, bonusId2}.
    const nlohmann::json& dailyBonuses() const { return dailyBonuses_; }
    /// The pet: species, their abilities, the amulet slow-downs and the points and freeze
    /// seconds of each food and toy.
    const nlohmann::json& petConfig() const { return petConfig_; }
    /// The days of the daily-bonus cycle.
    int dailyBonusDays() const { return static_cast<int>(dailyBonuses_.size()); }

    /// A price of the "money" list ("life_cost", "add_moves", ...); 0 when absent.
    std::int64_t moneyPrice(const std::string& what) const;
    /// A value of the "prices" record; `fallback` when absent.
    std::int64_t priceValue(const std::string& what, std::int64_t fallback) const;
    int maxLocation() const;

    /// The catalogue entry of a booster id, or null.
    const nlohmann::json* booster(const std::string& id) const;
    /// The id of a booster name, or empty.
    std::string boosterIdByName(const std::string& name) const;
    const nlohmann::json* amulet(const std::string& id) const;
    std::string amuletIdByName(const std::string& name) const;
    bool isFreeBooster(const std::string& name) const;

    /// The star points of the levels the server serves (none until set).
    const LevelStarPoints& levelStars() const { return levelStars_; }
    void setLevelStars(LevelStarPoints stars) { levelStars_ = std::move(stars); }
    /// The level files beside a figures folder: its sibling "levels".
    static std::filesystem::path levelsDirFor(const std::filesystem::path& figuresDir) {
        return figuresDir.parent_path() / "levels";
    }

private:
    nlohmann::json boosters_, amulets_, bestShop_, money_, prices_, freeBooster_, coinPrice_, wheel_,
        dailyBonuses_, petConfig_;
    LevelStarPoints levelStars_;
};

}  // namespace nestora::server
