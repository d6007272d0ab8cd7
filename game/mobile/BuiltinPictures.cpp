/*
 * Finds a picture on disk next to the running program and turns it into a texture. The short load
 * asks Config for the scale key and passes it on; the long load gets a path from file, which in
 * turn builds on root. A missing folder or picture travels back up as an empty optional and ends
 * as a logged nullptr.
 */
#include "game/mobile/BuiltinPictures.h"

#include <system_error>

#include "game/mobile/Config.h"
#include "game/utils/Log.h"

namespace nestora {

namespace {

std::optional<std::filesystem::path>& overrideRoot() {
    static std::optional<std::filesystem::path> root;
    return root;
}

bool isDir(const std::filesystem::path& p) {
    // The error_code overload makes an absent or unreadable path answer false instead of throwing.
    std::error_code ec;
    return std::filesystem::is_directory(p, ec);
}

}  // namespace

std::optional<std::filesystem::path> BuiltinPictures::root() {
    if (overrideRoot()) return overrideRoot();
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::nullopt;
    // Strips the program's name and then its folder: /opt/game/bin/nestora gives /opt/game, so
    // /opt/game/builtin is tried before /opt/game/share/nestora/builtin.
    const auto up = exe.parent_path().parent_path();
    for (const auto& candidate : {up / "builtin", up / "share" / "nestora" / "builtin"})
        if (isDir(candidate)) return candidate;
    return std::nullopt;
}

void BuiltinPictures::setRootForTests(std::optional<std::filesystem::path> folder) {
    // An empty optional brings the normal search back, because root uses the override only when it
    // holds a path.
    overrideRoot() = std::move(folder);
}

std::optional<std::filesystem::path> BuiltinPictures::file(const std::string& name,
                                                           const std::string& scaleKey) {
    const auto base = root();
    if (!base) return std::nullopt;
    std::error_code ec;
    for (const auto& key : {scaleKey, std::string("SD")}) {
        const auto path = *base / key / (name + ".png");
        if (std::filesystem::is_regular_file(path, ec)) return path;
    }
    return std::nullopt;
}

std::shared_ptr<vexel::Texture> BuiltinPictures::load(const std::string& name, const std::string& scaleKey,
                                                      double assetScale) {
    const auto path = file(name, scaleKey);
    if (!path) {
        Log::add("[BuiltinPictures] missing picture", name);
        return nullptr;
    }
    // A fallback to SD keeps the picture's SD pixels, so its size in points stays right.
    const bool fellBack = path->parent_path().filename() != scaleKey;
    std::string error;
    // Asked for "HD" but found in "SD", the folder name differs from the key and the scale is 1.0.
    // Asked for "SD" directly, the caller's assetScale is used.
    auto texture = vexel::Texture::fromFile(*path, name, fellBack ? 1.0 : assetScale, &error);
    if (!texture) Log::add("[BuiltinPictures] cannot read", path->string(), error);
    return texture;
}

std::shared_ptr<vexel::Texture> BuiltinPictures::load(const std::string& name) {
    const std::string key = Config::assetScaleKey();
    return load(name, key, Config::assetScaleOf(key));
}

}  // namespace nestora
