#pragma once
// Won levels with their stars, and the level definitions of the loaded locations.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace nestora {

/// Static store of the player's won levels ({loc, level, score, star, savepets, smart, repeat
/// [, booster]}, saved under "UserLevels") with the totals derived from them, and of the level
/// definitions per location as the map loads them.
class Userlevels {
public:
    Userlevels() = delete;
    using Definition = std::shared_ptr<nlohmann::json>;

    static inline int32_t total_stars = 0;
    static inline int32_t top_levels = 0;
    static inline int32_t top_locations = 0;
    static inline std::map<int32_t, int32_t> loc_stars;

    static const nlohmann::json& list() { return list_; }
    static void setLevels(const nlohmann::json& records);
    static const nlohmann::json* getLevelById(int32_t location, int32_t level);
    static int32_t myScoreInLevel(int32_t level, int32_t location);
    static bool isGetMoneyByLevel(int32_t location, int32_t level, int32_t stars);
    static void addLevel(int32_t location, int32_t level, int32_t score, int32_t stars,
                         int32_t savedNestlings = 0);
    /// Puts back the won levels of `own` (records of this list's form) that the list lacks,
    /// and the better score or stars of those it has; saves when it changed something and
    /// returns how many records it changed.
    static int32_t keepOwnWins(const nlohmann::json& own);
    static int32_t totalLevelScore();
    static int32_t totalSavePets();
    static int32_t totalUseBooster();
    static nlohmann::json getSmartData(int32_t count = 1);
    static void updateStars();
    static void setUsersLevel();
    static void loadLocalProgress();
    static void saveLocalProgress();

    static void loadLevelsForLocation(int32_t location = 1);
    /// Makes a map of definitions (each carrying "location" and "level") the pending batch.
    static void setRoadPoint(const nlohmann::json& definitions);
    static void loadRoadPoint();
    static void setDataLevels(const nlohmann::json& byLocation);
    /// Puts a record in place of the debug test level's own data (a headless script's file);
    /// null gives the content's test level back.
    static void setTestLevel(const nlohmann::json& record);
    /// The definition (the stored object itself, stamped with "loc" and "level"), or null.
    static Definition getLevelInfo(int32_t location, int32_t level);
    /// The level has a definition (`getLevelInfo` would give one), asked without a log line.
    static bool hasLevelInfo(int32_t location, int32_t level);
    static std::optional<std::string> getLevelColor(int32_t location, int32_t level);
    static const std::map<int32_t, Definition>* getLevelsByLocation(int32_t location);
    /// Throws std::runtime_error for a level without a definition.
    static nlohmann::json getBoostersByLevel(int32_t location, int32_t level);
    static int32_t getBoosterMinLevel(const std::string& boosterName);
    static void debugOpenLevels(int32_t location, int32_t level);

    /// Shows the map afresh (the root screen's map); installed by the map.
    static inline std::function<void()> showMapAfresh;

    static void resetForTests();

private:
    static void merge();
    static inline nlohmann::json list_ = nlohmann::json::array();
    static inline std::map<int32_t, std::map<int32_t, Definition>> definitions_;
    static inline std::vector<Definition> pending_;
    static inline Definition testLevel_;
};

}  // namespace nestora
