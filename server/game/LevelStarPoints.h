#pragma once
// The star points of the levels the server serves: the scores that earn three, two and one
// stars, read once at start from the level files of the content.

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace nestora::server {

/// Star points by (location, level). Read-only after loading, so every request thread may
/// read it. A level the content lacks (or whose file is bad) has none, and is not checked.
class LevelStarPoints {
public:
    /// The largest level file read; a larger one is bad.
    static constexpr std::uintmax_t kMaxLevelFileBytes = 4u << 20;
    /// The highest score a star may need: the highest score the server books.
    static constexpr std::int64_t kMaxPoints = 100000000;

    /// Reads "location_L/location-L-level-N.json" under `levelsDir` for every level of
    /// `locations` locations of `levelsInLocation` levels. A missing file is skipped; a file too
    /// large, not JSON or without three falling positive star points is one log line.
    static LevelStarPoints load(const std::filesystem::path& levelsDir, int locations, int levelsInLocation,
                                const std::function<void(const std::string&)>& log);

    /// The stars a score earns on a level: 3, 2, 1, or 0 below its one-star points; none when
    /// the level has no star points.
    std::optional<int> starsFor(int loc, int level, std::int64_t score) const;
    /// Levels with star points.
    std::size_t size() const { return points_.size(); }

private:
    /// Highest first: three stars, two, one.
    std::map<std::pair<int, int>, std::array<std::int64_t, 3>> points_;
};

}  // namespace nestora::server
