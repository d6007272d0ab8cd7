/*
 * Walks a zip pack's directory once, reading each entry a client would install whole into memory
 * and checking it before moving to the next. checkPack runs the walk and keeps the limits,
 * readEntry proves the bytes complete, and checkContentFile picks a JSON check by the entry's
 * published path. The checks keep no state and stay silent when content passes; the first fault
 * throws a Refusal, which checkPack catches and returns as text. Sizes are tested before readEntry
 * runs, because its buffer and casts rely on that.
 */
#include "server/update/PackCheck.h"

#include <unzip.h>

#include <memory>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "protocol/ContentLimits.h"
#include "server/update/ContentManifest.h"

namespace nestora::server {

using nlohmann::json;

namespace {

// Limits on one pack. An entry of exactly 64 MiB passes, and so do sixteen of them, which make
// exactly 1 GiB; one byte more is refused. checkPack's messages repeat both byte limits in words,
// so change them together.
constexpr size_t kMaxEntries = 20'000;
constexpr uint64_t kMaxEntryBytes = 64ull << 20;
constexpr uint64_t kMaxPackBytes = 1ull << 30;
constexpr int kMaxLayoutFrames = 100'000;

struct Refusal {
    std::string what;
};

[[noreturn]] void refuse(const std::string& file, const std::string& field, const std::string& why) {
    throw Refusal{file + ": " + (field.empty() ? "" : field + ": ") + why};
}

// Stream formatting keeps messages short: 512.0 prints as "512", where std::to_string would give
// "512.000000".
std::string shortest(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// The folder part of a path, with its "/" ("" for none).
std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

std::string fileNameOf(const std::string& path) {
    return path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
}

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// NAME, RGB and SIZE may each be missing, but one that is present must have the right type; a JSON
// null counts as present and is refused.
void checkStyleRecord(const std::string& file, const std::string& field, const json& record) {
    if (!record.is_object()) refuse(file, field, "not an object");
    for (const char* key : {"NAME", "RGB"}) {
        auto it = record.find(key);
        if (it != record.end() && !it->is_string()) refuse(file, field + "." + key, "not a text");
    }
    auto size = record.find("SIZE");
    if (size == record.end()) return;
    if (!size->is_number()) refuse(file, field + ".SIZE", "not a number");
    const double points = size->get<double>();
    // Negated so that a NaN, for which both comparisons are false, would be refused as well.
    if (!(points >= protocol::kMinFontSize && points <= protocol::kMaxFontSize))
        refuse(file, field + ".SIZE",
               shortest(points) + " outside " + shortest(protocol::kMinFontSize) + ".." +
                   shortest(protocol::kMaxFontSize));
}

// "FONTS_MOB" and "FONTS_SN": {"data": {layout key: [{part: style record}, ...]}}.
void checkStyleTable(const std::string& file, const json& table) {
    if (!table.is_object()) refuse(file, "", "not an object");
    auto data = table.find("data");
    if (data == table.end() || !data->is_object()) refuse(file, "data", "not an object");
    for (const auto& [key, list] : data->items()) {
        const std::string field = "data." + key;
        if (!list.is_array()) refuse(file, field, "not a list");
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string at = field + "[" + std::to_string(i) + "]";
            if (!list[i].is_object()) refuse(file, at, "not an object");
            for (const auto& [part, record] : list[i].items())
                checkStyleRecord(file, at + "." + part, record);
        }
    }
}

// A frame-clip layout: "info" with "totalF" frames, and "data" with every frame a list.
void checkLayout(const std::string& file, const json& layout) {
    if (!layout.is_object()) refuse(file, "", "not an object");
    auto info = layout.find("info");
    if (info == layout.end() || !info->is_object()) refuse(file, "info", "not an object");
    auto total = info->find("totalF");
    // An integer is required, so 3.0 is refused. An unsigned value above the int64 range turns
    // negative in get and is caught by the test for less than 1.
    if (total == info->end() || !total->is_number_integer() || total->get<int64_t>() < 1 ||
        total->get<int64_t>() > kMaxLayoutFrames)
        refuse(file, "info.totalF", "not a frame count from 1 to " + std::to_string(kMaxLayoutFrames));
    auto data = layout.find("data");
    if (data == layout.end() || !data->is_object()) refuse(file, "data", "not an object");
    // Frames are keyed by their number as text: with totalF 3, "1", "2" and "3" must be lists,
    // while further keys are not looked at.
    for (int64_t frame = 1; frame <= total->get<int64_t>(); ++frame) {
        auto it = data->find(std::to_string(frame));
        if (it == data->end() || !it->is_array()) refuse(file, "data." + std::to_string(frame), "not a list");
    }
}

void checkContentFile(const std::string& file, const std::string& bytes) {
    if (!endsWith(file, ".json")) return;
    const json value = json::parse(bytes, nullptr, false);
    if (value.is_discarded()) refuse(file, "", "not JSON");
    const std::string name = fileNameOf(file);
    if (name == "FONTS_MOB.json" || name == "FONTS_SN.json") {
        checkStyleTable(file, value);
    } else if (file.rfind("anim_mob/", 0) == 0) {
        checkLayout(file, value);
    }
}

// The whole entry under the cursor, CRC checked.
std::string readEntry(unzFile zip, const std::string& file, uint64_t size) {
    if (unzOpenCurrentFile(zip) != UNZ_OK) refuse(file, "", "cannot be read from its pack");
    std::string bytes(static_cast<size_t>(size), '\0');
    // checkPack has capped the size at 64 MiB, so it fits both unsigned and int.
    const int got = size ? unzReadCurrentFile(zip, bytes.data(), static_cast<unsigned>(size)) : 0;
    char extra = 0;
    const int more = unzReadCurrentFile(zip, &extra, 1);
    // minizip reports a CRC mismatch on closing, once all bytes have been read, so this result
    // must be tested too. Closing before the refusal leaves no entry open.
    const int closed = unzCloseCurrentFile(zip);
    if (got != static_cast<int>(size) || more != 0 || closed != UNZ_OK)
        refuse(file, "", "damaged in its pack (size or CRC)");
    return bytes;
}

}  // namespace

std::optional<std::string> checkPack(const std::filesystem::path& file, const std::string& packPath) {
    if (!endsWith(packPath, ".zip")) return std::nullopt;  // a plain file is served as it is
    std::unique_ptr<void, int (*)(unzFile)> zip(unzOpen64(file.string().c_str()), unzClose);
    if (!zip) return packPath + ": not a zip archive";
    try {
        const std::string folder = folderOf(packPath);
        size_t entries = 0;
        uint64_t total = 0;
        int at = unzGoToFirstFile(zip.get());
        for (; at == UNZ_OK; at = unzGoToNextFile(zip.get())) {
            if (++entries > kMaxEntries)
                refuse(packPath, "", "more than " + std::to_string(kMaxEntries) + " entries");
            unz_file_info64 info{};
            char name[1024] = {};
            if (unzGetCurrentFileInfo64(zip.get(), &info, name, sizeof(name) - 1, nullptr, 0, nullptr, 0) !=
                UNZ_OK)
                refuse(packPath, "", "unreadable directory");
            const std::string entry = name;
            // What the client never writes is never read by it either.
            if (!isSafePackPath(entry) || fileNameOf(entry).find('.') == std::string::npos) continue;
            // The pack's folder goes in front: "walk.json" inside "anim_mob/hero.zip" becomes
            // "anim_mob/walk.json", which is how checkContentFile knows it for a layout.
            const std::string content = folder + entry;
            if (info.uncompressed_size > kMaxEntryBytes) refuse(content, "", "larger than 64 MiB");
            total += info.uncompressed_size;
            if (total > kMaxPackBytes) refuse(packPath, "", "unpacks to more than 1 GiB");
            checkContentFile(content, readEntry(zip.get(), content, info.uncompressed_size));
        }
        // The loop stops on any status but UNZ_OK, so the normal end has to be told apart from a
        // failed step.
        if (at != UNZ_END_OF_LIST_OF_FILE) refuse(packPath, "", "damaged directory");
    } catch (const Refusal& refusal) {
        return refusal.what;
    }
    return std::nullopt;
}

}  // namespace nestora::server
