/*
 * Decides where the application's files live and reports the free space there. Paths given to
 * configure() win; an empty one is worked out from the environment on first request and then
 * remembered. The shared instance is built on demand and dropped by the reset hook at the end. In
 * headless mode the default documents folder hangs off the data folder, so asking for it may also
 * settle and create the latter.
 */
#include "vexel/services/StorageFolder.h"
#include "vexel/runtime/TestReset.h"

#include <cstdlib>
#include <memory>
#include <system_error>

#include <pwd.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "vexel/runtime/LogSink.h"

namespace vexel {

namespace fs = std::filesystem;

namespace {
std::unique_ptr<StorageFolder>& sharedFolder() {
    static std::unique_ptr<StorageFolder> folder;
    return folder;
}

const char* systemEnv(const char* name) {
    return std::getenv(name);
}

// XDG paths must be absolute; a relative value is to be ignored.
std::optional<fs::path> absoluteEnv(const EnvLookup& env, const char* name) {
    const char* value = env(name);
    if (!value || !*value) return std::nullopt;
    fs::path p(value);
    if (!p.is_absolute()) return std::nullopt;
    return p;
}

fs::path homeDir(const EnvLookup& env) {
    if (auto home = absoluteEnv(env, "HOME")) return *home;
    // Without a usable HOME the user database decides, and the working directory is the last
    // resort.
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
    return fs::current_path();
}
}  // namespace

StorageFolder::StorageFolder() = default;

StorageFolder& StorageFolder::instance() {
    auto& folder = sharedFolder();
    if (!folder) folder = std::make_unique<StorageFolder>();
    return *folder;
}

// References obtained from instance() are invalid after this; the next call builds a new,
// unconfigured object.
void StorageFolder::resetInstance() {
    sharedFolder().reset();
}

// Replaces both paths, so an empty argument also discards a default remembered earlier and has it
// worked out again.
void StorageFolder::configure(fs::path dataDir, fs::path documentsDir, bool headless) {
    dataDir_ = std::move(dataDir);
    documentsDir_ = std::move(documentsDir);
    headless_ = headless;
}

fs::path StorageFolder::ensure(const fs::path& dir) {
    std::error_code ec;
    // The error_code form reports failure without throwing, and an existing folder is no error.
    // The path is returned either way, so callers must still expect writes to fail.
    fs::create_directories(dir, ec);
    if (ec) logLine("Cannot create folder " + dir.string() + ": " + ec.message());
    return dir;
}

fs::path StorageFolder::dataDir() {
    if (dataDir_.empty()) dataDir_ = defaultDataDir(systemEnv);
    // Runs on every call, so a folder deleted meanwhile is made again.
    return ensure(dataDir_);
}

fs::path StorageFolder::documentsDir() {
    if (documentsDir_.empty()) {
        documentsDir_ = headless_ ? dataDir() / "documents" : defaultDocumentsDir(systemEnv);
    }
    return documentsDir_;
}

std::optional<uint64_t> StorageFolder::freeSpaceBytes(const fs::path& path) {
    if (freeOverride_) return freeOverride_;
    fs::path where = path.empty() ? dataDir() : path;
    struct statvfs st {};
    if (statvfs(where.c_str(), &st) != 0) {
        logLine("Cannot read free space of " + where.string());
        return std::nullopt;
    }
    // f_bavail counts the blocks open to unprivileged users, in units of f_frsize: 1000 blocks of
    // 4096 bytes give 4096000. Both are widened first so the product is computed in 64 bits.
    return static_cast<uint64_t>(st.f_bavail) * static_cast<uint64_t>(st.f_frsize);
}

fs::path StorageFolder::defaultDataDir(const EnvLookup& env) {
    if (auto xdg = absoluteEnv(env, "XDG_DATA_HOME")) return *xdg / "nestora";
    return homeDir(env) / ".local" / "share" / "nestora";
}

fs::path StorageFolder::defaultDocumentsDir(const EnvLookup& env) {
    if (auto xdg = absoluteEnv(env, "XDG_DOCUMENTS_DIR")) return *xdg;
    return homeDir(env) / "Documents";
}

namespace {
const TestReset resetsStorageFolder{ResetStage::Platform, &StorageFolder::resetInstance};
}  // namespace

}  // namespace vexel
