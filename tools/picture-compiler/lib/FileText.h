#pragma once
#include <optional>
#include <string>

namespace nestora::art {

/// Whole-file reads and writes of the content tools.
class FileText {
public:
    /// The file's bytes; nothing when it cannot be read.
    static std::optional<std::string> read(const std::string& path);
    /// Writes the bytes, creating folders on the way; a file that already holds exactly these
    /// bytes is left alone, so unchanged outputs keep their dates.
    static bool write(const std::string& path, const std::string& bytes);
};

}  // namespace nestora::art
