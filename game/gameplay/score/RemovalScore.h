#pragma once
// The points of one removal the field reports.

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace nestora {

/// What one "addPoints" report is worth: the points (summed in 64 bits, saturating at the
/// largest 32-bit value, so a window of tripled stones never wraps negative), the blocks it
/// adds to the level's count, and for a scored group its sound and praise word.
struct RemovalScore {
    int32_t points = 0;
    int32_t counted = 0;  // blocks counted under the colour keys
    std::string sound;    // empty: none (ruby, bomb)
    std::string praise;   // empty: none

    /// Scores a report: {colors: {colour: {multiplier: count}}, isBomb, isBooster, isRuby, irons}.
    static RemovalScore of(const nlohmann::json& report);
    /// Adds two point totals without leaving 0 .. 2 147 483 647.
    static int32_t saturatedSum(int64_t a, int64_t b);
};

}  // namespace nestora
