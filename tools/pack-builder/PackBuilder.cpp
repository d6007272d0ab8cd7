#include "tools/pack-builder/PackBuilder.h"

#include "tools/pack-builder/AssetGroups.h"
#include "tools/pack-builder/ZipWriter.h"

#include <openssl/evp.h>
#include <pugixml.hpp>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>

namespace fs = std::filesystem;

namespace nestora::content {
namespace {

using nlohmann::ordered_json;

std::vector<uint8_t> readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string leaf(const std::string& folder) {
    return folder.substr(folder.rfind('/') + 1);
}

// The scale folder goes after the first component, where the client's update drops it again.
std::string packPath(const GroupFolder& f, const std::string& scale) {
    std::string name = leaf(f.folder) + ".zip";
    if (scale.empty()) return f.folder + "/" + name;
    auto slash = f.folder.find('/');
    if (slash == std::string::npos) return f.folder + "/" + scale + "/" + name;
    return f.folder.substr(0, slash) + "/" + scale + f.folder.substr(slash) + "/" + name;
}

struct Pack {
    GroupFolder folder;
    std::string scale;
    std::vector<std::string> files;
};

bool isClipFrame(const std::string& name) {
    return name.size() > 4 &&
           std::all_of(name.end() - 4, name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

ordered_json sorted(const std::set<std::string>& names) {
    ordered_json out = ordered_json::array();
    for (const auto& n : names) out.push_back(n);
    return out;
}

}  // namespace

std::string PackBuilder::md5(const std::vector<uint8_t>& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr);
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned i = 0; i < length; ++i) {
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

ordered_json PackBuilder::names(const fs::path& assets) {
    std::set<std::string> pictures, clips, fonts, sounds, texts, data, layouts;
    for (const auto& rel : AssetGroups::files(assets)) {
        fs::path p = assets / rel;
        std::string ext = p.extension().string(), stem = p.stem().string();
        if (rel.rfind("music/", 0) == 0 && ext == ".mp3") sounds.insert(stem);
        if (rel.rfind("anim_mob/", 0) == 0 && ext == ".json") layouts.insert(stem);
        if (rel.rfind("anim_mob/", 0) != 0 && ext == ".json")
            data.insert(stem);  // catalogues, levels, style tables
        if (!AssetGroups::isXmlDocument(p)) continue;
        pugi::xml_document doc;
        if (!doc.load_file(p.c_str())) continue;
        auto root = doc.document_element();
        std::string kind = root.name();
        if (kind == "TextureAtlas") {
            for (auto sub : root.children("SubTexture")) {
                std::string name = sub.attribute("name").as_string();
                pictures.insert(name);
                if (isClipFrame(name)) clips.insert(name.substr(0, name.size() - 4));
            }
        } else if (kind == "font") {
            fonts.insert(stem);
        } else if (kind == "LocalizationText") {
            for (auto child : root.children())
                if (child.type() == pugi::node_element) texts.insert(child.name());
        }
    }
    ordered_json out = ordered_json::object();
    out["pictures"] = sorted(pictures);
    out["clips"] = sorted(clips);
    out["fonts"] = sorted(fonts);
    out["sounds"] = sorted(sounds);
    out["texts"] = sorted(texts);
    out["data"] = sorted(data);
    out["layouts"] = sorted(layouts);
    return out;
}

PackBuildResult PackBuilder::build(const fs::path& assets, const fs::path& packs, int contentVersion) {
    PackBuildResult result;
    auto folders = AssetGroups::folders(assets);
    std::map<std::string, Pack> byPath;
    // Folders holding files of one scale are packed per scale; the files of every scale go
    // into each of those packs. Other folders make one pack for every device.
    std::map<std::string, std::vector<std::string>> byFolder;
    std::map<std::string, GroupFolder> folderByName;
    std::map<std::string, bool> scaled;
    for (const auto& rel : AssetGroups::files(assets)) {
        auto folder = AssetGroups::folderOf(folders, rel);
        if (!folder) {
            result.errors.push_back(rel + ": lies in no folder that an asset group loads");
            continue;
        }
        byFolder[folder->folder].push_back(rel);
        folderByName[folder->folder] = *folder;
        if (!AssetGroups::scaleOf(rel).empty()) scaled[folder->folder] = true;
    }
    for (const auto& [name, files] : byFolder) {
        for (const auto& rel : files) {
            std::vector<std::string> scales = {""};
            if (scaled[name]) {
                std::string s = AssetGroups::scaleOf(rel);
                scales = s.empty() ? AssetGroups::scales() : std::vector<std::string>{s};
            }
            for (const auto& s : scales) {
                Pack& pack = byPath[packPath(folderByName[name], s)];
                pack.folder = folderByName[name];
                pack.scale = s;
                pack.files.push_back(rel);
            }
        }
    }
    if (!result.errors.empty()) return result;

    // The packs follow from the tree alone; an unchanged tree keeps the packs it has.
    std::string treeLines = std::to_string(contentVersion) + "\n";
    for (const auto& rel : AssetGroups::files(assets))
        treeLines += rel + " " + md5(readBytes(assets / rel)) + "\n";
    std::string treeMd5 = md5(std::vector<uint8_t>(treeLines.begin(), treeLines.end()));
    try {
        std::ifstream old(packs / "manifest.json", std::ios::binary);
        if (old) {
            auto previous = ordered_json::parse(old);
            if (previous.value("treeMd5", "") == treeMd5) {
                result.manifest = std::move(previous);
                return result;
            }
        }
    } catch (const nlohmann::json::exception&) {
        // A damaged manifest is simply written again.
    }

    std::error_code ec;
    fs::remove_all(packs, ec);
    ordered_json list = ordered_json::array();
    std::map<std::string, ordered_json> fileLists;
    for (const auto& s : AssetGroups::scales()) fileLists[s] = ordered_json::object();
    std::map<std::string, int> counters;
    for (auto& [path, pack] : byPath) {
        std::vector<ZipWriter::Entry> entries;
        ordered_json files = ordered_json::array();
        for (const auto& rel : pack.files) {
            auto bytes = readBytes(assets / rel);
            ordered_json f = ordered_json::object();
            f["path"] = rel;
            f["size"] = bytes.size();
            f["md5"] = md5(bytes);
            files.push_back(std::move(f));
            std::string entry = AssetGroups::withoutScaleFolder(rel).substr(pack.folder.folder.size() + 1);
            entries.emplace_back(entry, std::move(bytes));
        }
        fs::path zip = packs / path;
        fs::create_directories(zip.parent_path());
        std::string error;
        if (!ZipWriter::write(zip, std::move(entries), error)) {
            result.errors.push_back(error);
            continue;
        }
        auto zipBytes = readBytes(zip);
        ordered_json p = ordered_json::object();
        p["path"] = path;
        p["group"] = pack.folder.group;
        p["folder"] = pack.folder.folder;
        p["scale"] = pack.scale.empty() ? ordered_json(nullptr) : ordered_json(pack.scale);
        p["size"] = zipBytes.size();
        p["md5"] = md5(zipBytes);
        p["files"] = std::move(files);
        list.push_back(std::move(p));
        // A device of one scale gets the packs of that scale and those of every scale.
        for (const auto& s : AssetGroups::scales()) {
            if (!pack.scale.empty() && pack.scale != s) continue;
            std::string key = std::to_string(contentVersion) + "_" + std::to_string(++counters[s]);
            fileLists[s][key] = path;
        }
    }
    ordered_json manifest = ordered_json::object();
    manifest["contentVersion"] = contentVersion;
    manifest["treeMd5"] = treeMd5;
    manifest["packs"] = std::move(list);
    ordered_json lists = ordered_json::object();
    for (const auto& s : AssetGroups::scales()) lists[s] = fileLists[s];
    manifest["fileList"] = std::move(lists);
    manifest["names"] = names(assets);
    fs::create_directories(packs);
    std::ofstream(packs / "manifest.json", std::ios::binary) << manifest.dump(1) << "\n";
    result.manifest = std::move(manifest);
    return result;
}

}  // namespace nestora::content
