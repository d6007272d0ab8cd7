#pragma once
// Reading the local-progress record a device sends (`loc_prog`, `loc_data`).

#include <nlohmann/json.hpp>

#include <cstddef>
#include <vector>

namespace nestora::server {

/// The won levels of a local-progress record (its list "l"), each (location, level) counted
/// once: a list that repeats one level does not count as more progress.
std::size_t distinctWonLevels(const nlohmann::json& progress);

/// The won levels of a record that play can have reached: in level order from level 1 of
/// location 1 without a gap (`levelsInLocation` levels a location, `locations` of them), each
/// once (its best score), with 1 to 3 stars; the list stops at the first level missing.
std::vector<nlohmann::json> contiguousWonLevels(const nlohmann::json& progress, int levelsInLocation,
                                                int locations);

}  // namespace nestora::server
