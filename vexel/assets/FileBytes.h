#pragma once
// Whole-file reads of the asset code.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vexel {

/// The bytes of a file, or nothing with a message in `error` (missing, unreadable, a folder).
std::optional<std::vector<uint8_t>> readFileBytes(const std::filesystem::path& path,
                                                  std::string* error = nullptr);

}  // namespace vexel
