#pragma once
// The test build's --analytics file: where analytics go and with which key.

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace nestora {

/// Applies a record {collector, app_start, statistics, key}: the three base addresses
/// ("http://host:port") and the desktop's analytics key. Returns an error text, empty when
/// the record was applied; a bad record changes nothing.
std::string applyAnalyticsSettings(const nlohmann::json& record);
/// Reads the file (at most 4 KiB of JSON) and applies it.
std::string applyAnalyticsFile(const std::filesystem::path& file);

}  // namespace nestora
