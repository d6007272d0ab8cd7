#pragma once
// Small content builds for the update tests: zip packs and the manifest the update service reads.
// Header only: it needs minizip, which only the programs linking nestora_server see.

#include <zip.h>

#include <openssl/evp.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/FileBytes.h"

namespace nestora::test {

using ZipEntries = std::vector<std::pair<std::string, std::string>>;  // name -> bytes, in order

/// Writes a zip archive with the entries (names taken as they are, unsafe ones included);
/// `stored` leaves them uncompressed, so a test can damage an entry's bytes in place.
inline bool writeZip(const std::filesystem::path& file, const ZipEntries& entries, bool stored = false) {
    std::filesystem::create_directories(file.parent_path());
    zipFile zf = zipOpen64(file.string().c_str(), APPEND_STATUS_CREATE);
    if (!zf) return false;
    for (const auto& [name, bytes] : entries) {
        zip_fileinfo info{};
        if (zipOpenNewFileInZip64(zf, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                  stored ? 0 : Z_DEFLATED, stored ? 0 : 6, 0) != ZIP_OK)
            return zipClose(zf, nullptr), false;
        if (!bytes.empty()) zipWriteInFileInZip(zf, bytes.data(), static_cast<unsigned>(bytes.size()));
        zipCloseFileInZip(zf);
    }
    return zipClose(zf, nullptr) == ZIP_OK;
}

inline std::string md5Of(const std::string& bytes) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_md5(), nullptr);
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < length; ++i) (out += hex[digest[i] >> 4]) += hex[digest[i] & 15];
    return out;
}

/// A content build as the pack builder lays it out: packs under a folder and manifest.json.
class PackSet {
public:
    explicit PackSet(std::filesystem::path folder) : folder_(std::move(folder)) {}

    /// Adds a zip pack at path (scale "" for every device).
    PackSet& zip(const std::string& path, const ZipEntries& entries, const std::string& scale = "") {
        writeZip(folder_ / path, entries);
        return raw(path, readAll(folder_ / path), scale);
    }
    /// Adds a file with these exact bytes (a damaged pack, say).
    PackSet& raw(const std::string& path, const std::string& bytes, const std::string& scale = "") {
        writeAll(folder_ / path, bytes);
        nlohmann::json pack = {{"path", path}, {"size", bytes.size()}, {"md5", md5Of(bytes)}};
        pack["scale"] = scale.empty() ? nlohmann::json(nullptr) : nlohmann::json(scale);
        packs_.push_back(pack);
        tree_ += path + md5Of(bytes);
        return *this;
    }
    /// Writes manifest.json with that content version.
    void write(int contentVersion) {
        nlohmann::json manifest = {{"contentVersion", contentVersion},
                                   {"treeMd5", md5Of(std::to_string(contentVersion) + tree_)},
                                   {"packs", packs_}};
        writeAll(folder_ / "manifest.json", manifest.dump(1));
    }
    /// Starts over (the folder is emptied).
    void clear() {
        std::filesystem::remove_all(folder_);
        packs_ = nlohmann::json::array();
        tree_.clear();
    }
    const std::filesystem::path& folder() const { return folder_; }

private:
    std::filesystem::path folder_;
    nlohmann::json packs_ = nlohmann::json::array();
    std::string tree_;
};

}  // namespace nestora::test
