#pragma once
// How much memory this process holds.

#include <cstdint>
#include <optional>
#include <string>

namespace vexel {

/// The process's memory figures, in bytes.
struct ProcessMemory {
    uint64_t residentBytes = 0;
    uint64_t virtualBytes = 0;
    /// The highest resident size so far (0 when the system does not say).
    uint64_t peakResidentBytes = 0;

    /// Reads /proc/self/statm and /proc/self/status; nothing when statm cannot be read.
    static std::optional<ProcessMemory> current();
    /// Parses the text of /proc/self/statm ("size resident ..." in pages).
    static std::optional<ProcessMemory> fromStatm(const std::string& statm, uint64_t pageSize);
    /// The VmHWM line of /proc/self/status, in bytes.
    static std::optional<uint64_t> peakFromStatus(const std::string& status);
};

}  // namespace vexel
