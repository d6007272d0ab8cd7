#pragma once
// Reading the local-progress record a device sends (`loc_prog`, `loc_data`).

#include <nlohmann/json.hpp>

#include <cstddef>

namespace nestora::server {

/// The won levels of a local-progress record (its list "l"), each (location, level) counted
/// once: a list that repeats one level does not count as more progress.
std::size_t distinctWonLevels(const nlohmann::json& progress);

}  // namespace nestora::server
