#include "tools/pack-builder/AssetGroups.h"

#include <algorithm>
#include <cctype>
#include <fstream>

namespace fs = std::filesystem;

namespace nestora::content {
namespace {

std::vector<std::string> split(const std::string& path) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        if (slash > start) parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return parts;
}

bool isScale(const std::string& s) {
    const auto& all = AssetGroups::scales();
    return std::find(all.begin(), all.end(), s) != all.end();
}

// Location folders present under `dir` (e.g. "location_3"), in number order.
std::vector<int> locations(const fs::path& dir) {
    std::vector<int> found;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return found;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        std::string name = e.path().filename().string();
        if (!e.is_directory() || name.rfind("location_", 0) != 0 || name.size() == 9) continue;
        std::string digits = name.substr(9);
        if (digits.size() > 4 ||
            !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        found.push_back(std::stoi(digits));
    }
    return found;
}

}  // namespace

const std::vector<std::string>& AssetGroups::scales() {
    static const std::vector<std::string> all = {"MD", "SD", "HD"};
    return all;
}

std::vector<GroupFolder> AssetGroups::folders(const fs::path& assets) {
    std::vector<GroupFolder> out = {
        {"start-up", "textures/pets", true},          {"start-up", "textures/gui_mob", true},
        {"start-up", "textures/map/elements", true},  {"start-up", "font", false},
        {"start-up", "localization", false},          {"start-up", "anim_mob/gui", false},
        {"start-up", "anim_mob/map/elements", false}, {"start-up", "data/figures", false},
        {"start-up", "data/levels/test", false},      {"ingame", "textures/ingame", true},
        {"ingame", "anim_mob/ingame", false},         {"music", "music", false},
    };
    std::vector<int> locs;
    for (const char* dir : {"textures/map/locations", "anim_mob/map/locations", "data/levels"}) {
        auto found = locations(assets / dir);
        locs.insert(locs.end(), found.begin(), found.end());
        // Scale folders may sit right under "textures/".
        if (std::string(dir).rfind("textures/", 0) == 0)
            for (const auto& s : scales()) {
                auto scaled = locations(assets / "textures" / s / "map/locations");
                locs.insert(locs.end(), scaled.begin(), scaled.end());
            }
    }
    std::sort(locs.begin(), locs.end());
    locs.erase(std::unique(locs.begin(), locs.end()), locs.end());
    for (int n : locs) {
        std::string g = "location_" + std::to_string(n);
        out.push_back({g, "textures/map/locations/" + g, true});
        out.push_back({g, "anim_mob/map/locations/" + g, false});
        out.push_back({g, "data/levels/" + g, false});
    }
    return out;
}

std::string AssetGroups::withoutScaleFolder(const std::string& path) {
    auto parts = split(path);
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i + 1 < parts.size() && isScale(parts[i])) continue;
        if (!out.empty()) out += "/";
        out += parts[i];
    }
    return out;
}

std::optional<GroupFolder> AssetGroups::folderOf(const std::vector<GroupFolder>& folders,
                                                 const std::string& path) {
    std::string plain = withoutScaleFolder(path);
    const GroupFolder* best = nullptr;
    for (const auto& f : folders)
        if (plain.size() > f.folder.size() && plain.compare(0, f.folder.size(), f.folder) == 0 &&
            plain[f.folder.size()] == '/' && (!best || f.folder.size() > best->folder.size()))
            best = &f;
    if (!best) return std::nullopt;
    return *best;
}

std::string AssetGroups::scaleOf(const std::string& path) {
    auto parts = split(path);
    for (size_t i = 0; i + 1 < parts.size(); ++i)
        if (isScale(parts[i])) return parts[i];
    if (parts.empty()) return "";
    std::string stem = fs::path(parts.back()).stem().string();
    if (stem.size() > 3 && stem[stem.size() - 3] == '_' && isScale(stem.substr(stem.size() - 2)))
        return stem.substr(stem.size() - 2);
    return "";
}

bool AssetGroups::isXmlDocument(const fs::path& file) {
    std::string ext = file.extension().string();
    for (auto& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext == ".png" || ext == ".jpg" || ext == ".jpeg" || ext == ".gif" || ext == ".mp3") return false;
    std::ifstream in(file, std::ios::binary);
    char head[64] = {};
    in.read(head, sizeof head);
    std::streamsize n = in.gcount();
    std::streamsize i = (n >= 3 && head[0] == '\xEF' && head[1] == '\xBB' && head[2] == '\xBF') ? 3 : 0;
    while (i < n && (head[i] == ' ' || head[i] == '\n' || head[i] == '\r' || head[i] == '\0')) ++i;
    return i < n && head[i] == '<';
}

std::vector<std::string> AssetGroups::files(const fs::path& assets) {
    std::vector<std::string> out;
    std::error_code ec;
    if (!fs::is_directory(assets, ec)) return out;
    for (auto it = fs::recursive_directory_iterator(assets, ec); it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (ec) break;
        if (it->path().filename().string()[0] == '.') {
            if (it->is_directory()) it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file()) out.push_back(fs::relative(it->path(), assets).generic_string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace nestora::content
