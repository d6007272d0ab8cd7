#pragma once
// The manifest of a content build ("manifest.json"), checked field by field before it is used.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nestora::server {

/// What the update service reads from a content build's manifest: its own number, the tree
/// fingerprint and the packs. Built only from a manifest whose every field has the right type
/// and range, so publishing never meets a value it cannot use.
struct ContentManifest {
    /// One pack as the manifest lists it.
    struct Pack {
        std::string path;   // relative, "/"-separated, no "." or ".." parts
        std::string scale;  // "MD", "SD", "HD", or empty for every scale
        uint64_t size = 0;
        std::string md5;  // 32 lower-case hexadecimal digits
    };

    int32_t contentVersion = 0;
    std::string treeMd5;
    std::vector<Pack> packs;

    /// Most packs a build may list.
    static constexpr size_t kMaxPacks = 10'000;

    /// Reads and checks the manifest's text. On a refusal returns nothing and sets `error` to
    /// the field and what is wrong with it ("packs[2].md5: not 32 hexadecimal digits").
    static std::optional<ContentManifest> parse(std::string_view text, std::string* error);
};

/// A pack path from a manifest or a request: relative, "/"-separated, no empty, "." or ".." parts.
bool isSafePackPath(const std::string& path);

}  // namespace nestora::server
