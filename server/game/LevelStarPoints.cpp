/*
 * Loads three score thresholds a level from JSON files into a map, then tells how many stars a
 * score earns. The loader walks locations and levels, and a triple enters the map only after its
 * file and its list have passed their checks. A level left out of the map gives no answer at all,
 * which callers must keep apart from 0, the answer for a score below the lowest threshold.
 */
#include "server/game/LevelStarPoints.h"

#include <fstream>
#include <system_error>

#include <nlohmann/json.hpp>

namespace nestora::server {

namespace fs = std::filesystem;

namespace {

/// Three whole numbers from 1 to the maximum, none above the one before; none otherwise.
std::optional<std::array<std::int64_t, 3>> fallingPoints(const nlohmann::json& list) {
    if (!list.is_array() || list.size() != 3) return std::nullopt;
    std::array<std::int64_t, 3> points{};
    for (std::size_t i = 0; i < 3; ++i) {
        if (!list[i].is_number_integer()) return std::nullopt;
        const auto value = list[i].get<std::int64_t>();
        // Equal neighbours pass: 500, 300, 300 is accepted, 300, 500, 100 is not. starsFor relies
        // on this order when it stops at the first threshold reached.
        if (value < 1 || value > LevelStarPoints::kMaxPoints || (i > 0 && value > points[i - 1]))
            return std::nullopt;
        points[i] = value;
    }
    return points;
}

/// Why the file cannot give star points; empty when `points` holds them.
std::string readPoints(const fs::path& file, std::array<std::int64_t, 3>& points) {
    std::error_code ec;
    // The size is checked before parsing, so an oversized file is not read into memory.
    const auto size = fs::file_size(file, ec);
    if (ec) return "cannot be read";
    if (size > LevelStarPoints::kMaxLevelFileBytes)
        return "is larger than " + std::to_string(LevelStarPoints::kMaxLevelFileBytes) + " bytes";
    std::ifstream in(file, std::ios::binary);
    // With exceptions turned off, malformed text gives a discarded value, and so does the empty
    // input of a stream that failed to open. The object test must precede value(), which throws on
    // other types.
    const nlohmann::json record = nlohmann::json::parse(in, nullptr, false);
    if (record.is_discarded() || !record.is_object()) return "is not a JSON record";
    const auto found = fallingPoints(record.value("starPoints", nlohmann::json()));
    if (!found)
        return "has no three falling star points from 1 to " + std::to_string(LevelStarPoints::kMaxPoints);
    points = *found;
    return {};
}

}  // namespace

LevelStarPoints LevelStarPoints::load(const fs::path& levelsDir, int locations, int levelsInLocation,
                                      const std::function<void(const std::string&)>& log) {
    LevelStarPoints loaded;
    std::error_code ec;
    for (int loc = 1; loc <= locations; ++loc) {
        const fs::path folder = levelsDir / ("location_" + std::to_string(loc));
        // The error_code overload makes a folder that cannot be examined count as absent instead
        // of throwing.
        if (!fs::is_directory(folder, ec)) continue;
        for (int level = 1; level <= levelsInLocation; ++level) {
            const fs::path file =
                folder / ("location-" + std::to_string(loc) + "-level-" + std::to_string(level) + ".json");
            if (!fs::exists(file, ec)) continue;
            std::array<std::int64_t, 3> points{};
            if (const std::string why = readPoints(file, points); !why.empty()) {
                if (log)
                    log("game: the level file " + file.string() + " " + why + "; its stars go unchecked");
                continue;
            }
            loaded.points_[{loc, level}] = points;
        }
    }
    return loaded;
}

std::optional<int> LevelStarPoints::starsFor(int loc, int level, std::int64_t score) const {
    const auto it = points_.find({loc, level});
    if (it == points_.end()) return std::nullopt;
    // With points 900, 600, 300 a score of 650 misses index 0 and reaches index 1, so it earns 3 -
    // 1 = 2 stars.
    for (std::size_t i = 0; i < it->second.size(); ++i)
        if (score >= it->second[i]) return static_cast<int>(it->second.size() - i);
    return 0;
}

}  // namespace nestora::server
