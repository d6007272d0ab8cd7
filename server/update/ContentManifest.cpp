/*
 * Reads a content build's manifest and either returns it fully checked or names the first field
 * that is wrong. The helpers report a bad value by throwing through `refuse`, so whatever they
 * return has passed its checks; `parse` catches the refusal and turns it into the error text.
 * `isSafePackPath` is also used by the content history, for paths it reads back or is asked for.
 */
#include "server/update/ContentManifest.h"

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

#include "protocol/ContentLimits.h"

namespace nestora::server {

using nlohmann::json;

namespace {

// A refusal: the field and what is wrong with it.
struct Refusal {
    std::string what;
};

[[noreturn]] void refuse(const std::string& field, const std::string& why) {
    throw Refusal{field + ": " + why};
}

bool isMd5(const std::string& text) {
    // Upper-case digits are refused, since the md5 is later compared as text with one written in
    // lower case. The `unsigned char` matters: `isdigit` is undefined for negative values.
    return text.size() == 32 && std::all_of(text.begin(), text.end(), [](unsigned char c) {
               return std::isdigit(c) || (c >= 'a' && c <= 'f');
           });
}

int32_t contentVersionOf(const json& manifest) {
    auto it = manifest.find("contentVersion");
    if (it == manifest.end()) refuse("contentVersion", "missing");
    if (!it->is_number_integer()) refuse("contentVersion", "not a whole number");
    // An unsigned value is capped before the cast, which would otherwise wrap: 2^64 - 1 would turn
    // into -1 instead of staying a huge number for the range check.
    const auto value =
        it->is_number_unsigned()
            ? static_cast<int64_t>(std::min<uint64_t>(it->get<uint64_t>(), uint64_t{INT64_MAX}))
            : it->get<int64_t>();
    if (!protocol::isPublishableContentVersion(value))
        refuse("contentVersion", "outside 0.." + std::to_string(protocol::kMaxContentVersion));
    return static_cast<int32_t>(value);
}

std::string optionalText(const json& object, const char* key, const std::string& field) {
    auto it = object.find(key);
    // A missing field and a null one both read as empty text; any other type is refused.
    if (it == object.end() || it->is_null()) return "";
    if (!it->is_string()) refuse(field, "not a text");
    return it->get<std::string>();
}

ContentManifest::Pack packOf(const json& entry, const std::string& field) {
    if (!entry.is_object()) refuse(field, "not an object");
    ContentManifest::Pack pack;
    auto path = entry.find("path");
    if (path == entry.end() || !path->is_string()) refuse(field + ".path", "not a text");
    pack.path = path->get<std::string>();
    if (!isSafePackPath(pack.path)) refuse(field + ".path", "unsafe path \"" + pack.path + "\"");
    pack.scale = optionalText(entry, "scale", field + ".scale");
    if (!pack.scale.empty() && pack.scale != "MD" && pack.scale != "SD" && pack.scale != "HD")
        refuse(field + ".scale", "not MD, SD or HD");
    auto size = entry.find("size");
    // The parser stores whole numbers without a minus sign as unsigned, so -1 and 1.0 are both
    // refused here.
    if (size == entry.end() || !size->is_number_unsigned()) refuse(field + ".size", "not a byte count");
    pack.size = size->get<uint64_t>();
    auto md5 = entry.find("md5");
    if (md5 == entry.end() || !md5->is_string() || !isMd5(md5->get<std::string>()))
        refuse(field + ".md5", "not 32 hexadecimal digits");
    pack.md5 = md5->get<std::string>();
    return pack;
}

}  // namespace

// Accepts "web/HD/a.zip"; refuses "/a", "a/../b", "a//b" and "a/", the last two for an empty part.
// Backslash and colon are barred because they separate folders or name drives on Windows.
bool isSafePackPath(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos ||
        path.find(':') != std::string::npos)
        return false;
    size_t start = 0;
    while (true) {
        size_t slash = path.find('/', start);
        // For the last part `slash` is `npos`, and the oversized length makes `substr` take the
        // rest of the path.
        std::string part = path.substr(start, slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string::npos) return true;
        start = slash + 1;
    }
}

std::optional<ContentManifest> ContentManifest::parse(std::string_view text, std::string* error) {
    try {
        // With `false` the parser returns a discarded value instead of throwing, so broken JSON
        // becomes a refusal like the others.
        const json manifest = json::parse(text, nullptr, false);
        if (manifest.is_discarded()) refuse("manifest", "not JSON");
        if (!manifest.is_object()) refuse("manifest", "not an object");
        ContentManifest result;
        result.contentVersion = contentVersionOf(manifest);
        result.treeMd5 = optionalText(manifest, "treeMd5", "treeMd5");
        auto packs = manifest.find("packs");
        if (packs == manifest.end() || !packs->is_array()) refuse("packs", "not a list");
        // Checked before the loop, whose search for duplicates compares each pack with all those
        // before it.
        if (packs->size() > kMaxPacks) refuse("packs", "more than " + std::to_string(kMaxPacks));
        for (size_t i = 0; i < packs->size(); ++i) {
            const std::string field = "packs[" + std::to_string(i) + "]";
            Pack pack = packOf((*packs)[i], field);
            const bool twice = std::any_of(result.packs.begin(), result.packs.end(),
                                           [&](const Pack& p) { return p.path == pack.path; });
            if (twice) refuse(field + ".path", "\"" + pack.path + "\" listed twice");
            result.packs.push_back(std::move(pack));
        }
        return result;
    } catch (const Refusal& refusal) {
        // Written only on a refusal, and `error` may be null.
        if (error) *error = refusal.what;
        return std::nullopt;
    }
}

}  // namespace nestora::server
