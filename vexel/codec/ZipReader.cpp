/*
 * Reads a zip archive held wholly in memory, through minizip callbacks that work on a byte buffer
 * instead of a file. Opening lists the directory into entries_ at once; extract() then looks names
 * up there and unpacks one entry with its size and CRC checked. extractAll() runs over the same
 * list, screens each name and its real destination, and sorts the outcome into written, refused
 * and failed. The entries share one minizip handle with a single current position, so extractions
 * on one reader must not overlap.
 */
#include "vexel/codec/ZipReader.h"

#include <unzip.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <system_error>

#include "vexel/assets/FileBytes.h"
#include "vexel/runtime/LogSink.h"

namespace vexel {

namespace fs = std::filesystem;

/// The archive's bytes and the read position of minizip's in-memory stream.
struct ZipReader::Source {
    Bytes bytes;
    ZPOS64_T position = 0;
};

namespace {

using Source = ZipReader::Source;

// Hands the Source set as `opaque` back as the stream, which is how the other callbacks receive
// it.
voidpf memOpen(voidpf opaque, const void*, int) {
    return opaque;
}

// A short count, or 0 at the end of the bytes, tells minizip that the data ran out.
uLong memRead(voidpf, voidpf stream, void* buf, uLong size) {
    auto* s = static_cast<Source*>(stream);
    if (s->position >= s->bytes.size()) return 0;
    uLong n = static_cast<uLong>(std::min<ZPOS64_T>(size, s->bytes.size() - s->position));
    std::memcpy(buf, s->bytes.data() + s->position, n);
    s->position += n;
    return n;
}

// The archive is only read, so a write reports zero bytes written.
uLong memWrite(voidpf, voidpf, const void*, uLong) {
    return 0;
}

ZPOS64_T memTell(voidpf, voidpf stream) {
    return static_cast<Source*>(stream)->position;
}

long memSeek(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
    auto* s = static_cast<Source*>(stream);
    ZPOS64_T base = 0;
    switch (origin) {
        case ZLIB_FILEFUNC_SEEK_SET:
            base = 0;
            break;
        case ZLIB_FILEFUNC_SEEK_CUR:
            base = s->position;
            break;
        case ZLIB_FILEFUNC_SEEK_END:
            base = s->bytes.size();
            break;
        default:
            return -1;
    }
    // Testing offset against the size first keeps the subtraction from wrapping. With 100 bytes
    // and position 90, a relative seek by 20 fails because 90 > 80. Seeking exactly to the end is
    // allowed.
    if (offset > s->bytes.size() || base > s->bytes.size() - offset) return -1;
    s->position = base + offset;
    return 0;
}

int memClose(voidpf, voidpf) {
    return 0;
}
int memError(voidpf, voidpf) {
    return 0;
}

// Empty parts are kept, since the name check depends on them: "a//b" gives "a", "", "b", and
// "a/b/" gives "a", "b", "".
std::vector<std::string_view> components(std::string_view name) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (size_t i = 0; i <= name.size(); ++i) {
        if (i == name.size() || name[i] == '/' || name[i] == '\\') {
            parts.push_back(name.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

// Compares path text only and follows no links, so the caller has to resolve them beforehand. For
// root /a/b, the target /a/b/c gives "c" and passes, while /a/c gives "../c" and does not.
bool isInside(const fs::path& root, const fs::path& target) {
    auto rel = target.lexically_relative(root);
    if (rel.empty()) return false;
    auto first = *rel.begin();
    return first != ".." && !rel.is_absolute();
}

void setError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

}  // namespace

bool isSafeZipEntryName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.front() == '\\') return false;
    if (name.size() >= 2 && name[1] == ':') return false;  // drive letter
    if (name.find('\0') != std::string_view::npos) return false;
    auto parts = components(name);
    for (size_t i = 0; i < parts.size(); ++i) {
        if (parts[i] == "." || parts[i] == "..") return false;
        // An empty component is only allowed as the trailing "/" of a folder entry.
        if (parts[i].empty() && i + 1 != parts.size()) return false;
    }
    return true;
}

ZipReader::~ZipReader() {
    // The buffer in source_ is still alive here, as members are destroyed only after this body.
    if (zip_) unzClose(static_cast<unzFile>(zip_));
}

std::unique_ptr<ZipReader> ZipReader::openFile(const fs::path& file, std::string* error) {
    std::string why;
    auto bytes = readFileBytes(file, &why);
    if (!bytes) {
        setError(error, why);
        return nullptr;
    }
    return openBytes(std::move(*bytes), error);
}

std::unique_ptr<ZipReader> ZipReader::openBytes(Bytes bytes, std::string* error) {
    std::unique_ptr<ZipReader> reader(new ZipReader());
    reader->source_ = std::make_unique<Source>();
    reader->source_->bytes = std::move(bytes);
    zlib_filefunc64_def funcs{};
    funcs.zopen64_file = memOpen;
    funcs.zread_file = memRead;
    funcs.zwrite_file = memWrite;
    funcs.ztell64_file = memTell;
    funcs.zseek64_file = memSeek;
    funcs.zclose_file = memClose;
    funcs.zerror_file = memError;
    // minizip keeps this raw pointer, so the Source must stay at its address until unzClose.
    funcs.opaque = reader->source_.get();
    reader->zip_ = unzOpen2_64("memory", &funcs);
    if (!reader->zip_) {
        setError(error, "not a zip archive");
        return nullptr;
    }
    // On failure the reader's destructor closes the archive again.
    if (!reader->readDirectory(error)) return nullptr;
    return reader;
}

bool ZipReader::readDirectory(std::string* error) {
    auto zf = static_cast<unzFile>(zip_);
    int rc = unzGoToFirstFile(zf);
    while (rc == UNZ_OK) {
        unz_file_info64 info{};
        char name[4096];
        if (unzGetCurrentFileInfo64(zf, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) {
            setError(error, "damaged zip directory");
            return false;
        }
        ZipEntry entry;
        // minizip adds no terminator when a name fills the buffer, hence the bounded length.
        entry.name.assign(name, strnlen(name, sizeof name));
        entry.compressedSize = info.compressed_size;
        entry.size = info.uncompressed_size;
        entry.crc = static_cast<std::uint32_t>(info.crc);
        // A trailing separator is the only sign of a folder that is looked at.
        entry.isDirectory = !entry.name.empty() && (entry.name.back() == '/' || entry.name.back() == '\\');
        entries_.push_back(std::move(entry));
        rc = unzGoToNextFile(zf);
    }
    if (rc != UNZ_END_OF_LIST_OF_FILE) {
        setError(error, "damaged zip directory");
        return false;
    }
    return true;
}

std::optional<Bytes> ZipReader::extract(const std::string& name, std::string* error) {
    auto zf = static_cast<unzFile>(zip_);
    auto it =
        std::find_if(entries_.begin(), entries_.end(), [&](const ZipEntry& e) { return e.name == name; });
    // The list supplies the announced sizes, while unzLocateFile moves minizip to the entry; the 1
    // asks for a case-sensitive match, as in the search above.
    if (it == entries_.end() || unzLocateFile(zf, name.c_str(), 1) != UNZ_OK) {
        setError(error, "no entry " + name);
        return std::nullopt;
    }
    // The announced size comes from the archive itself, so it is held against the limit before
    // memory is reserved for it.
    if (it->size > maxEntrySize_) {
        setError(error, "entry too large: " + name);
        return std::nullopt;
    }
    if (unzOpenCurrentFile(zf) != UNZ_OK) {
        setError(error, "cannot open entry " + name);
        return std::nullopt;
    }
    Bytes out;
    out.reserve(static_cast<size_t>(it->size));
    unsigned char buffer[65536];
    int n = 0;
    while ((n = unzReadCurrentFile(zf, buffer, sizeof buffer)) > 0) {
        if (out.size() + static_cast<size_t>(n) > it->size) {
            n = UNZ_BADZIPFILE;  // more data than the directory announced
            break;
        }
        out.insert(out.end(), buffer, buffer + n);
    }
    // unzCloseCurrentFile reports UNZ_CRCERROR once the whole entry has been read.
    int closeRc = unzCloseCurrentFile(zf);
    // Negative after a read error or when the loop above met surplus data. The entry has been
    // closed by now in either case.
    if (n < 0) {
        setError(error, "damaged entry " + name);
        return std::nullopt;
    }
    // An entry that ends early is caught here too, by its size, and gets the same message.
    if (closeRc == UNZ_CRCERROR || out.size() != it->size) {
        setError(error, "CRC mismatch in entry " + name);
        return std::nullopt;
    }
    return out;
}

ZipExtractResult ZipReader::extractAll(const fs::path& folder) {
    ZipExtractResult result;
    std::error_code ec;
    fs::create_directories(folder, ec);
    // The root is resolved in the same way as each parent below, so that the two can be compared;
    // the plain normalised path is the fallback.
    fs::path root = fs::weakly_canonical(folder, ec);
    if (ec) root = folder.lexically_normal();
    for (const auto& entry : entries_) {
        if (!isSafeZipEntryName(entry.name)) {
            logLine("ZipReader: refused unsafe entry name \"" + entry.name + "\"");
            result.refused.push_back(entry.name);
            continue;
        }
        // Folders come into being through the files in them, so an empty one is not created and
        // shows up in no result list.
        if (entry.isDirectory) continue;
        fs::path target = (root / fs::path(entry.name)).lexically_normal();
        fs::create_directories(target.parent_path(), ec);
        // A link planted inside the folder could still lead out of it: check the real place.
        fs::path realParent = fs::weakly_canonical(target.parent_path(), ec);
        if (ec || !isInside(root, realParent / target.filename())) {
            logLine("ZipReader: refused entry outside the folder \"" + entry.name + "\"");
            result.refused.push_back(entry.name);
            continue;
        }
        std::string error;
        auto bytes = extract(entry.name, &error);
        if (!bytes) {
            logLine("ZipReader: " + error);
            result.failed.push_back(entry.name);
            continue;
        }
        fs::remove(target, ec);  // replace files and links alike, never write through a link
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
        // Closing before the check flushes buffered data, so that a late write error, such as a
        // full disk, still counts as failed.
        out.close();
        if (!out) {
            logLine("ZipReader: cannot write " + target.string());
            result.failed.push_back(entry.name);
            continue;
        }
        result.written.push_back(entry.name);
    }
    return result;
}

}  // namespace vexel
