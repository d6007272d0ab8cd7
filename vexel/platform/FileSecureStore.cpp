/*
 * Stores each key as a small JSON file that is replaced in one step. Writing makes the folder
 * private, fills a temporary file, flushes it and renames it over the record, so a reader finds
 * either the old value or the new one. Failures are logged by key and returned as false or an
 * empty optional.
 */
#include "vexel/platform/FileSecureStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <system_error>

#include "vexel/runtime/LogSink.h"
#include "vexel/services/StoreDirectory.h"

namespace vexel {

namespace {

// 1 << 20 is 1,048,576 bytes. A file of exactly that size is still read; one byte more is refused
// before any of it is loaded.
constexpr std::uintmax_t MAX_RECORD_BYTES = 1 << 20;

// write() may take only part of the data. If 4 of 10 bytes go out, the next round starts at offset
// 4 with the remaining 6.
bool writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Only the key is named: the value is a secret.
void logFailure(const std::string& what, const std::string& key) {
    logLine("[SecureStore] " + what + " \"" + key + "\" failed");
}

}  // namespace

FileSecureStore::FileSecureStore(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::filesystem::path FileSecureStore::fileOf(const std::string& key) const {
    return folder_ / (StoreDirectory::fileNameFor(key) + ".json");
}

bool FileSecureStore::ensureFolder() const {
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    if (error) return false;
    // The mode is set on each call because create_directories() succeeds on an existing folder
    // without changing its permissions.
    return ::chmod(folder_.c_str(), S_IRWXU) == 0;
}

std::optional<nlohmann::json> FileSecureStore::get(const std::string& key) const {
    const auto file = fileOf(key);
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    // A key that was never stored ends here, so its absence is not logged as a failure.
    if (error) return std::nullopt;
    if (size > MAX_RECORD_BYTES) {
        logFailure("reading oversized", key);
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // The last argument turns exceptions off: damaged text yields a discarded value, tested below,
    // instead of a throw.
    auto value = nlohmann::json::parse(text.str(), nullptr, false);
    if (value.is_discarded()) {
        logFailure("reading damaged", key);
        return std::nullopt;
    }
    return value;
}

bool FileSecureStore::set(const std::string& key, const nlohmann::json& value) {
    if (!ensureFolder()) {
        logFailure("making the folder for", key);
        return false;
    }
    const auto file = fileOf(key);
    // The temporary file sits beside the record because rename() replaces a file atomically only
    // within one file system.
    const auto temp = file.string() + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) {
        logFailure("writing", key);
        return false;
    }
    // A file left from an earlier run keeps its mode through O_TRUNC: set it again.
    const bool written = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 &&
                         writeAll(fd, value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)) &&
                         ::fsync(fd) == 0;
    ::close(fd);
    // The steps above stop at the first failure: the mode is fixed before any secret byte is
    // written, and the data is flushed before the rename makes it the record. On failure the
    // previous record is left as it was and the temporary file is deleted.
    if (!written || ::rename(temp.c_str(), file.c_str()) != 0) {
        ::unlink(temp.c_str());
        logFailure("writing", key);
        return false;
    }
    return true;
}

// Removing a key that has no file is not an error, so it returns true and logs nothing.
bool FileSecureStore::remove(const std::string& key) {
    std::error_code error;
    std::filesystem::remove(fileOf(key), error);
    if (error) logFailure("removing", key);
    return !error;
}

}  // namespace vexel
