#pragma once
// Whole-file writes that either land completely or leave the old file as it was.

#include <filesystem>
#include <functional>
#include <string_view>

namespace vexel {

/// Writes a file by writing a temporary file beside it, syncing it to the disk, renaming it
/// over the target and syncing the folder. A crash at any point leaves either the old or
/// the new content under the target's name, never a mix.
class AtomicFile {
public:
    /// Runs after the temporary file is written and synced, before the rename. Tests throw
    /// from it to play a crash in the worst place.
    using BeforeRename = std::function<void(const std::filesystem::path& tempFile)>;

    /// Writes content to path; false (and a logged line) on failure, the old file intact.
    static bool write(const std::filesystem::path& path, std::string_view content,
                      const BeforeRename& beforeRename = {});
    /// The same replacement without syncing the disk: a reader never sees a half-written file,
    /// but a power loss may lose the write. For files a later record makes recoverable, written
    /// by the hundred (the entries of an unpacked pack), where a sync each would cost seconds.
    static bool writeUnsynced(const std::filesystem::path& path, std::string_view content);
    /// The temporary file used while writing path.
    static std::filesystem::path tempPathFor(const std::filesystem::path& path);
};

}  // namespace vexel
