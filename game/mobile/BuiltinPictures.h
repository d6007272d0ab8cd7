#pragma once
// The pictures compiled into the client: splash, preloader, progress bar and spinner. They
// show before any content has been downloaded.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "vexel/textures/Texture.h"

namespace nestora {

/// Finds the built-in picture folder and loads its pictures by name ("TITLE", "LOGO_ru",
/// "PROGRES_1", ...). The folder is <exe dir>/../builtin (a build tree), else
/// <exe dir>/../share/nestora/builtin (an installation); inside it the scale folder of the
/// asset scale ("MD", "SD", "HD"), falling back to "SD".
class BuiltinPictures final {
public:
    BuiltinPictures() = delete;
    /// The folder that holds the scale folders, or nothing when neither place exists.
    static std::optional<std::filesystem::path> root();
    /// Replaces the search (tests); nothing restores the search.
    static void setRootForTests(std::optional<std::filesystem::path> folder);
    /// The picture's file for the asset scale key, or nothing when it is missing.
    static std::optional<std::filesystem::path> file(const std::string& name, const std::string& scaleKey);
    /// The picture as a texture in points of the given asset scale; nullptr (logged) when it
    /// is missing or cannot be decoded, so a damaged installation starts without it.
    static std::shared_ptr<vexel::Texture> load(const std::string& name, const std::string& scaleKey,
                                                double assetScale);
    /// The same for the registry's current asset scale.
    static std::shared_ptr<vexel::Texture> load(const std::string& name);
};

}  // namespace nestora
