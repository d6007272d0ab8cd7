// The manifest of a content build as the update service reads it. An accepted manifest holds
// only values the service can publish; a refused one names the field at fault.

#include <algorithm>
#include <set>
#include <string>

#include "fuzz/entries/FuzzEntries.h"
#include "fuzz/entries/FuzzSupport.h"
#include "protocol/ContentLimits.h"
#include "server/update/ContentManifest.h"

namespace nestora::fuzz {

// Parses the same bytes twice and compares verdict and error text, so state left over from the
// first reading would show up. After that, a refusal is judged by its message and an accepted
// manifest by its values.
int fuzzContentManifest(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto manifest = server::ContentManifest::parse(text, &error);
    std::string again;
    check(server::ContentManifest::parse(text, &again).has_value() == manifest.has_value() && again == error,
          "the verdict on a manifest changed on a second reading");
    if (!manifest) {
        // Only the separator is looked for, so "packs: missing" would pass and "missing" would
        // not.
        check(error.find(": ") != std::string::npos, "a refusal names no field: " + error);
        return 0;
    }
    check(protocol::isPublishableContentVersion(manifest->contentVersion),
          "an unpublishable content version");
    check(manifest->packs.size() <= server::ContentManifest::kMaxPacks, "too many packs accepted");
    std::set<std::string> paths;
    for (const auto& pack : manifest->packs) {
        check(server::isSafePackPath(pack.path), "an unsafe pack path accepted: " + pack.path);
        // insert returns false in second when the path is already in the set, which is how a
        // duplicate is found in the same pass.
        check(paths.insert(pack.path).second, "a pack listed twice accepted: " + pack.path);
        check(pack.scale.empty() || pack.scale == "MD" || pack.scale == "SD" || pack.scale == "HD",
              "an unknown scale accepted: " + pack.scale);
        // The digest must be 32 lowercase hexadecimal characters; "AB" in place of "ab" fails,
        // because the ranges leave out capitals.
        check(pack.md5.size() == 32 &&
                  std::all_of(pack.md5.begin(), pack.md5.end(),
                              [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }),
              "an md5 that is no digest accepted: " + pack.md5);
    }
    return 0;
}

}  // namespace nestora::fuzz
