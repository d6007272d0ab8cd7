/*
 * Sorts the entries, then opens, fills and closes them one after another on a single zip handle,
 * stopping at the first that fails.
 */
#include "tools/pack-builder/ZipWriter.h"

#include <zip.h>

#include <algorithm>

namespace nestora::content {

bool ZipWriter::write(const std::filesystem::path& zip, std::vector<Entry> entries, std::string& error) {
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.first < b.first; });
    zipFile zf = zipOpen64(zip.string().c_str(), APPEND_STATUS_CREATE);
    if (!zf) {
        error = zip.string() + ": cannot be created";
        return false;
    }
    bool ok = true;
    for (const auto& [name, bytes] : entries) {
        zip_fileinfo info{};
        // 1 January 1980, the first day a zip can name: no build time leaks into the pack.
        info.tmz_date.tm_mday = 1;
        info.tmz_date.tm_mon = 0;
        info.tmz_date.tm_year = 1980;
        // The checks short-circuit, so a step runs only after the one before it succeeded. An
        // empty entry skips the write, since its vector may have no buffer to point at, but is
        // still opened and closed and so appears in the archive.
        if (zipOpenNewFileInZip64(zf, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 9,
                                  0) != ZIP_OK ||
            (!bytes.empty() &&
             zipWriteInFileInZip(zf, bytes.data(), static_cast<unsigned>(bytes.size())) != ZIP_OK) ||
            zipCloseFileInZip(zf) != ZIP_OK) {
            error = zip.string() + ": cannot write entry " + name;
            ok = false;
            break;
        }
    }
    // Runs after a failed entry too, to release the handle; `ok` keeps the entry's message from
    // being replaced.
    if (zipClose(zf, nullptr) != ZIP_OK && ok) {
        error = zip.string() + ": cannot be finished";
        ok = false;
    }
    return ok;
}

}  // namespace nestora::content
