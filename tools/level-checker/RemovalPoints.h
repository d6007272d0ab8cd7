#pragma once
// What one removal the field reports ("addPoints") is worth, as the level screen scores it.

#include <cstdint>

#include <nlohmann/json.hpp>

namespace nestora::levelcheck {

/// The points of one "addPoints" report: {colors: {colour: {multiplier: count}}, isBomb,
/// isBooster, isRuby, irons}. A ruby is 1000, a bomb 300; a group scores n^2 x 10 per plain
/// colour, n^4 x 20 for doubled and n^4 x 40 for tripled stones, a booster 20 a block, and 20
/// per frog block. Summed in 64 bits and held to the 32-bit range, so no field wraps negative.
int32_t removalPoints(const nlohmann::json& report);

}  // namespace nestora::levelcheck
