#pragma once
// Lays the asset tree out as content packs for the update server.

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace nestora::content {

/// The manifest of a pack build, or why the build failed.
struct PackBuildResult {
    nlohmann::ordered_json manifest;
    std::vector<std::string> errors;
};

/// Builds one zip pack per group folder (per scale for texture folders) under the packs
/// folder, at the path the client's content update asks for and unpacks in place:
/// "data/figures/figures.zip" unpacks into assets/data/figures/; "textures/SD/gui_mob/gui_mob.zip"
/// (the scale folder is dropped by the client) into assets/textures/gui_mob/.
///
/// manifest.json lists "contentVersion", "treeMd5" (of every file's path and MD5), the packs (path, group,
/// folder, scale, size, md5 and every file's path, size and md5), "fileList" (per scale, the update server's
/// file-list reply: "<version>_<n>" -> pack path) and "names" (every picture, clip, font, sound, text key,
/// data object and layout the content holds).
class PackBuilder {
public:
    static PackBuildResult build(const std::filesystem::path& assets, const std::filesystem::path& packs,
                                 int contentVersion);

    /// The name catalogue of a tree (the manifest's "names").
    static nlohmann::ordered_json names(const std::filesystem::path& assets);

    /// MD5 of bytes, as lower-case hex.
    static std::string md5(const std::vector<uint8_t>& bytes);
};

}  // namespace nestora::content
