#pragma once
// Reading zip archives (content packs) from a file or from bytes in memory.
// Entry names are outside input: names that could reach outside the target folder are refused.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vexel/codec/Bytes.h"

namespace vexel {

/// One entry of an archive's directory.
struct ZipEntry {
    std::string name;  // as stored, "/"-separated
    std::uint64_t compressedSize = 0;
    std::uint64_t size = 0;  // uncompressed
    std::uint32_t crc = 0;
    bool isDirectory = false;
};

/// What extractAll did.
struct ZipExtractResult {
    std::vector<std::string> written;  // entry names written under the folder
    std::vector<std::string> refused;  // unsafe names, never written
    std::vector<std::string> failed;   // entries that could not be read or written
    bool ok() const { return failed.empty(); }
};

/// True when an entry name is a relative path that stays inside its folder: not absolute, no
/// drive letter, no "." or ".." component (with "/" or "\" as separators), not empty.
bool isSafeZipEntryName(std::string_view name);

/// An open archive. Not copyable; reads happen on the calling thread.
class ZipReader {
public:
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    /// Opens an archive file; nullptr (and the reason in error) when it is missing or not a zip.
    static std::unique_ptr<ZipReader> openFile(const std::filesystem::path& file,
                                               std::string* error = nullptr);
    /// Opens an archive held in memory (the reader keeps its own copy).
    static std::unique_ptr<ZipReader> openBytes(Bytes bytes, std::string* error = nullptr);

    /// The directory, in archive order.
    const std::vector<ZipEntry>& entries() const { return entries_; }
    /// The uncompressed bytes of one entry, CRC checked; nullopt (and the reason) on failure.
    std::optional<Bytes> extract(const std::string& name, std::string* error = nullptr);
    /// Writes every file entry with a safe name under folder (created as needed, existing files
    /// replaced). Unsafe names are logged and refused; nothing is written outside folder.
    ZipExtractResult extractAll(const std::filesystem::path& folder);

    /// Entries larger than this (uncompressed) are not extracted: a guard against zip bombs.
    void setMaxEntrySize(std::uint64_t bytes) { maxEntrySize_ = bytes; }

    struct Source;

private:
    ZipReader() = default;
    bool readDirectory(std::string* error);

    std::unique_ptr<Source> source_;
    void* zip_ = nullptr;  // unzFile
    std::vector<ZipEntry> entries_;
    std::uint64_t maxEntrySize_ = 512ull << 20;
};

}  // namespace vexel
