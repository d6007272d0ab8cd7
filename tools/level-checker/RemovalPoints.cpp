/*
 * Scores one removal report. A ruby or a bomb has a fixed price that ends the matter; otherwise
 * the colour counts are summed by group or booster rules and the irons are added. Fields that are
 * absent or of the wrong type count as nothing, and the running sum is capped as it grows.
 */
#include "tools/level-checker/RemovalPoints.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace nestora::levelcheck {

namespace {

constexpr int64_t RUBY_POINTS = 1000;
constexpr int64_t POINTS_FOR_BOMB = 300;
constexpr int64_t POINTS_FOR_BOOSTER = 20;
constexpr int64_t POINTS_FOR_IRON = 20;
constexpr int64_t MAX_POINTS = std::numeric_limits<int32_t>::max();

bool flag(const nlohmann::json& report, const char* key) {
    return report.contains(key) && report[key].is_boolean() && report[key].get<bool>();
}

int64_t wholeAt(const nlohmann::json& object, const char* key) {
    if (!object.contains(key) || !object[key].is_number()) return 0;
    return std::max<int64_t>(0, object[key].get<int64_t>());
}

// One (colour, multiplier) cell of a group.
int64_t groupCell(int64_t count, int64_t multiplier) {
    // Worked in double and capped before the cast, because a fourth power can exceed 64 bits. 14
    // plain stones give 14 x 14 x 10 = 1960; 6 doubled ones give 1296 x 20 = 25920.
    const double n = static_cast<double>(count);
    if (multiplier <= 1) return static_cast<int64_t>(std::min(n * n * 10.0, double(MAX_POINTS)));
    const double factor = multiplier == 2 ? 20.0 : 40.0;
    return static_cast<int64_t>(std::min(n * n * n * n * factor, double(MAX_POINTS)));
}

}  // namespace

int32_t removalPoints(const nlohmann::json& report) {
    if (!report.is_object()) return 0;
    // Tested before the bomb, so a report with both flags scores as a ruby.
    if (flag(report, "isRuby")) return RUBY_POINTS;
    if (flag(report, "isBomb")) return POINTS_FOR_BOMB;
    const bool booster = flag(report, "isBooster");
    int64_t points = 0;
    if (report.contains("colors") && report["colors"].is_object())
        for (const auto& [colour, byMultiplier] : report["colors"].items()) {
            if (!byMultiplier.is_object()) continue;
            for (const auto& [key, count] : byMultiplier.items()) {
                if (!count.is_number()) continue;
                const int64_t n = std::max<int64_t>(0, count.get<int64_t>());
                // A key that is not a number reads as 0 and is raised to 1, so its stones score as
                // plain.
                const int64_t m = std::max<int64_t>(1, std::atoll(key.c_str()));
                points += booster ? n * POINTS_FOR_BOOSTER : groupCell(n, m);
                points = std::min(points, MAX_POINTS);
            }
        }
    points = std::min(points + wholeAt(report, "irons") * POINTS_FOR_IRON, MAX_POINTS);
    return static_cast<int32_t>(points);
}

}  // namespace nestora::levelcheck
