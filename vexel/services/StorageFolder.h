#pragma once
// The application's folders on this machine: its data folder and the user's documents.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>

namespace vexel {

/// Reads one environment variable (nullptr when unset); injectable for tests.
using EnvLookup = std::function<const char*(const char* name)>;

/// Where the application keeps its files. The data folder comes from --data-dir, else
/// $XDG_DATA_HOME/nestora, else ~/.local/share/nestora; the documents folder from
/// --documents-dir, else $XDG_DOCUMENTS_DIR, else ~/Documents (headless runs keep it inside
/// the data folder, so a test never writes into the user's documents). Folders are created
/// on first use.
class StorageFolder {
public:
    StorageFolder();

    static StorageFolder& instance();
    static void resetInstance();

    /// Chosen folders (empty: the default), applied from the command line.
    void configure(std::filesystem::path dataDir, std::filesystem::path documentsDir, bool headless);

    /// The data folder, created when missing (a failure to create it is logged).
    std::filesystem::path dataDir();
    /// The documents folder. Not created here: the user's folder is made only by whoever writes
    /// a document into it.
    std::filesystem::path documentsDir();

    /// Free bytes on the disk of path (the data folder when empty), or nothing when the
    /// system cannot tell. A test override answers instead of the disk.
    std::optional<uint64_t> freeSpaceBytes(const std::filesystem::path& path = {});
    void setFreeSpaceOverride(std::optional<uint64_t> bytes) { freeOverride_ = bytes; }

    /// Desktop backups have no exclusion list: the wish is recorded, nothing else happens.
    void markDoNotBackUp(const std::filesystem::path& path) { doNotBackUp_.insert(path.lexically_normal()); }
    bool isMarkedDoNotBackUp(const std::filesystem::path& path) const {
        return doNotBackUp_.count(path.lexically_normal()) != 0;
    }

    static std::filesystem::path defaultDataDir(const EnvLookup& env);
    static std::filesystem::path defaultDocumentsDir(const EnvLookup& env);

private:
    std::filesystem::path ensure(const std::filesystem::path& dir);

    std::filesystem::path dataDir_;
    std::filesystem::path documentsDir_;
    bool headless_ = false;
    std::optional<uint64_t> freeOverride_;
    std::set<std::filesystem::path> doNotBackUp_;
};

}  // namespace vexel
