#pragma once
// The folders of the asset tree and the loading group each belongs to.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace nestora::content {

/// One folder that the asset loader reads as part of a group.
struct GroupFolder {
    std::string group;      ///< "start-up", "location_<n>", "ingame" or "music"
    std::string folder;     ///< relative to the asset tree, "/"-separated, e.g. "textures/gui_mob"
    bool textures = false;  ///< under "textures/": the content holds one set per scale
};

/// Where every file of the asset tree belongs.
class AssetGroups {
public:
    /// The texture scales, smallest first.
    static const std::vector<std::string>& scales();

    /// The group folders of a tree: the fixed ones, plus one set per location folder found.
    static std::vector<GroupFolder> folders(const std::filesystem::path& assets);

    /// The group folder holding a file (path relative to the tree), if any. A path
    /// component named after a scale is not part of the folder.
    static std::optional<GroupFolder> folderOf(const std::vector<GroupFolder>& folders,
                                               const std::string& path);

    /// The scale a texture file belongs to: a path component "MD"/"SD"/"HD", else a name
    /// ending in "_MD"/"_SD"/"_HD" before the extension; empty for files of every scale.
    static std::string scaleOf(const std::string& path);

    /// The path with its scale components removed.
    static std::string withoutScaleFolder(const std::string& path);

    /// True for files the loader takes as XML documents (atlases, bitmap fonts, texts):
    /// whatever their extension, the first byte after a UTF-8 mark and blanks is "<".
    static bool isXmlDocument(const std::filesystem::path& file);

    /// Every regular, non-hidden file of the tree, relative and "/"-separated, sorted.
    static std::vector<std::string> files(const std::filesystem::path& assets);
};

}  // namespace nestora::content
