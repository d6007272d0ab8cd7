#pragma once
// Writes zip archives whose bytes depend on their entries alone.

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace nestora::content {

/// Deterministic zip writing: entries in name order, one fixed time stamp, deflate level 9.
class ZipWriter {
public:
    using Entry = std::pair<std::string, std::vector<uint8_t>>;  ///< "/"-separated name, bytes

    /// Writes `entries` to `zip`; false with `error` set on failure.
    static bool write(const std::filesystem::path& zip, std::vector<Entry> entries, std::string& error);
};

}  // namespace nestora::content
