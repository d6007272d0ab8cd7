#pragma once
// The difficulty curve of a location: the greedy player's win rate over its 15 levels.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/level-checker/LevelChecker.h"

namespace nestora::levelcheck {

/// The greedy player's mean win rate over a location's first, middle and last five levels,
/// and on its 15th.
struct LocationCurve {
    int32_t location = 0;
    double first = 0;
    double middle = 0;
    double last = 0;
    double fifteenth = 0;
};

/// The curves of the locations whose 15 levels were all played by the greedy player, in order.
std::vector<LocationCurve> locationCurves(const std::vector<LevelFigures>& levels);

/// Why a location's curve does not fall, one line each ("location-L: ..."): the first five
/// levels must be won more often than the last five, and the 15th less often than the first
/// five. (The middle five sit between them over many seeds; over the few a test plays, a
/// middle level's luck can tip them, so they are shown, not judged.)
std::vector<std::string> curveFaults(const LocationCurve& curve);

/// One line per location: the four rates, for the table.
std::string curveLine(const LocationCurve& curve);

}  // namespace nestora::levelcheck
