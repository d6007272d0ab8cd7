/*
 * Reads the won levels a device reports in its list "l" in two ways. One counts the different
 * location and level pairs without checking their ranges or stars; the other checks both and
 * returns the records forming an unbroken run from the very first level. A record that is no
 * object, or has no such list, gives zero or an empty result.
 */
#include "server/game/LocalProgress.h"

#include <map>
#include <set>
#include <utility>

#include "server/game/JsonValues.h"

namespace nestora::server {

std::size_t distinctWonLevels(const nlohmann::json& progress) {
    if (!progress.is_object()) return 0;
    auto list = progress.find("l");
    if (list == progress.end() || !list->is_array()) return 0;
    std::set<std::pair<std::int64_t, std::int64_t>> won;
    for (const auto& record : *list) {
        if (!record.is_object()) continue;
        const auto loc = optionalInt(record.value("loc", nlohmann::json()));
        const auto level = optionalInt(record.value("level", nlohmann::json()));
        if (loc && level) won.emplace(*loc, *level);
    }
    return won.size();
}

std::vector<nlohmann::json> contiguousWonLevels(const nlohmann::json& progress, int levelsInLocation,
                                                int locations) {
    std::map<std::int64_t, nlohmann::json> byLevel;  // the level's number on the map -> its best record
    const auto list = progress.is_object() ? progress.find("l") : progress.end();
    if (list == progress.end() || !list->is_array()) return {};
    for (const auto& record : *list) {
        if (!record.is_object()) continue;
        const std::int64_t loc = intField(record, "loc", 0), level = intField(record, "level", 0);
        const std::int64_t star = intField(record, "star", 0);
        if (loc < 1 || loc > locations || level < 1 || level > levelsInLocation || star < 1 || star > 3)
            continue;
        // Numbers run on across locations: with 20 levels a location, level 3 of location 2 is 23.
        const std::int64_t number = (loc - 1) * levelsInLocation + level;
        // emplace leaves an existing entry alone, so a repeated level replaces it only with a
        // strictly higher score; on a tie the first record stays.
        auto [kept, added] = byLevel.emplace(number, record);
        if (!added && intField(record, "score", 0) > intField(kept->second, "score", 0))
            kept->second = record;
    }
    std::vector<nlohmann::json> won;
    for (const auto& [number, record] : byLevel) {
        // The map iterates in ascending order, so the next number must be one more than the
        // records taken so far: 1, 2, 4 gives two records.
        if (number != static_cast<std::int64_t>(won.size()) + 1) break;
        won.push_back(record);
    }
    return won;
}

}  // namespace nestora::server
