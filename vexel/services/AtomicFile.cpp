/*
 * Replaces a whole file through a temporary one in the same folder, because a rename is a single
 * step only within one filesystem. Both public writes go through replace() and differ in whether
 * the data and the folder are synced. The temporary name depends on the target alone, so writes to
 * one path must not overlap.
 */
#include "vexel/services/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "vexel/runtime/LogSink.h"

namespace vexel {

namespace fs = std::filesystem;

namespace {
bool fail(const std::string& what, const fs::path& path) {
    logLine("AtomicFile: " + what + " " + path.string() + ": " + std::strerror(errno));
    return false;
}

bool writeAll(int fd, std::string_view content) {
    const char* p = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        // A write may take fewer bytes than asked: if 4096 of 10000 are taken, the next round
        // offers the other 5904.
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

bool writeTemp(const fs::path& temp, std::string_view content, bool sync) {
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("cannot create", temp);
    bool ok = writeAll(fd, content) && (!sync || ::fsync(fd) == 0);
    // Reported before close(), which could change the errno that fail() prints.
    if (!ok) fail("cannot write", temp);
    if (::close(fd) != 0 && ok) ok = fail("cannot close", temp);
    return ok;
}

void syncFolder(const fs::path& folder) {
    // A bare file name has an empty parent path, which means the current folder.
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    // The rename is done; a folder that cannot be synced only weakens the guarantee on power loss.
    if (::fsync(fd) != 0) fail("cannot sync folder", folder);
    ::close(fd);
}
bool replace(const fs::path& path, std::string_view content, bool sync,
             const AtomicFile::BeforeRename& beforeRename) {
    fs::path temp = AtomicFile::tempPathFor(path);
    if (!writeTemp(temp, content, sync)) {
        ::unlink(temp.c_str());
        return false;
    }
    // If the hook throws, the rename is skipped and the temporary file stays behind; the next
    // write to this path truncates it.
    if (beforeRename) beforeRename(temp);
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        fail("cannot replace", path);
        ::unlink(temp.c_str());
        return false;
    }
    if (sync) syncFolder(path.parent_path());
    return true;
}
}  // namespace

fs::path AtomicFile::tempPathFor(const fs::path& path) {
    fs::path temp = path;
    // Appended after the extension, so save.json gives save.json.tmp.
    temp += ".tmp";
    return temp;
}

bool AtomicFile::write(const fs::path& path, std::string_view content, const BeforeRename& beforeRename) {
    return replace(path, content, true, beforeRename);
}

bool AtomicFile::writeUnsynced(const fs::path& path, std::string_view content) {
    return replace(path, content, false, {});
}

}  // namespace vexel
