/*
 * Turns content builds into numbered versions and tells which packs a client lacks between two of
 * them. `publish` checks the manifest and the packs whose md5 is new, copies just those into a
 * folder named after the version, and writes the history last, so a version is listed only once
 * its files are in place. Look-ups first follow a history file replaced by another instance, then
 * find a pack in the folder of its `since`. `mutex_` guards the versions within the process; a
 * file lock makes publishers in different processes take turns, while readers rely on the history
 * being replaced whole.
 */
#include "server/update/ContentHistory.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <system_error>

#include "protocol/ContentLimits.h"
#include "server/update/ContentManifest.h"
#include "server/update/PackCheck.h"

namespace nestora::server {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

std::optional<std::string> readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    // In blocks: read a character at a time, the packs took most of a start's processor time.
    std::ostringstream bytes;
    // An empty file sets the fail state of `bytes`, not of `in`, and still comes back as an empty
    // string; nothing is returned only when the file cannot be opened.
    bytes << in.rdbuf();
    return std::move(bytes).str();
}

std::string md5Hex(const std::string& bytes) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_md5(), nullptr);
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < length; ++i) {
        // High half first, in lower case: the byte 0x3f becomes "3f". The manifest's md5 is
        // compared with this as text.
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

// The temporary file lies in the target's own folder, so the rename stays on one file system and a
// reader sees either the old file or the new one, never half of one.
bool writeAtomically(const fs::path& file, const std::string& text) {
    fs::path temp = file;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        // Closing flushes the buffer, so a full disk shows in the test below; left to the
        // destructor, the failure would go unnoticed.
        out.close();
        if (!out) return false;
    }
    std::error_code ec;
    fs::rename(temp, file, ec);
    return !ec;
}

json toJson(const ContentHistory::Version& v) {
    json packs = json::object();
    for (const auto& [path, p] : v.packs) {
        packs[path] = {{"scale", p.scale}, {"size", p.size}, {"md5", p.md5}, {"since", p.since}};
    }
    return {{"version", v.version}, {"buildVersion", v.buildVersion}, {"treeMd5", v.treeMd5},
            {"packs", packs},       {"changed", v.changed},           {"removed", v.removed}};
}

ContentHistory::Version fromJson(const json& j) {
    ContentHistory::Version v;
    // `version` and `packs` must be there, or `at` throws and the whole history counts as
    // unreadable; the other fields have defaults.
    v.version = j.at("version").get<int32_t>();
    v.buildVersion = j.value("buildVersion", 0);
    v.treeMd5 = j.value("treeMd5", "");
    for (const auto& [path, p] : j.at("packs").items()) {
        // These paths are later joined to a folder to name a file, so one that could lead out of
        // it is dropped here.
        if (!isSafePackPath(path)) continue;
        v.packs[path] = {path, p.value("scale", ""), p.value("size", uint64_t{0}), p.value("md5", ""),
                         p.value("since", v.version)};
    }
    v.changed = j.value("changed", std::vector<std::string>{});
    v.removed = j.value("removed", std::vector<std::string>{});
    return v;
}

// Why a pack the build brings is refused: bytes not as the manifest says, or bad files inside.
// `bytes` receives the pack as read.
std::optional<std::string> checkNewPack(const fs::path& packsDir, const ContentManifest::Pack& listed,
                                        std::string& bytes) {
    auto read = readFile(packsDir / listed.path);
    if (!read) return listed.path + ": missing";
    if (md5Hex(*read) != listed.md5) return listed.path + ": md5 is not as the manifest says";
    if (read->size() != listed.size) return listed.path + ": size is not as the manifest says";
    // `publish` writes this copy into the history rather than reading the pack again, so what it
    // keeps is what was hashed here.
    bytes = std::move(*read);
    return checkPack(packsDir / listed.path, listed.path);
}

std::vector<ContentHistory::Version> parseVersions(const std::string& text) {
    std::vector<ContentHistory::Version> versions;
    auto doc = json::parse(text);
    for (const auto& entry : doc.at("versions")) versions.push_back(fromJson(entry));
    // Ascending order matters: `publish` and `latest` take the last entry as the newest, and `at`
    // searches from the end.
    std::sort(versions.begin(), versions.end(),
              [](const ContentHistory::Version& a, const ContentHistory::Version& b) {
                  return a.version < b.version;
              });
    return versions;
}

// An exclusive lock on a file of the history's folder, held while it lives.
class HistoryLock {
public:
    explicit HistoryLock(const fs::path& file)
        : fd_(::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
        // Waits until the present holder lets go. The lock belongs to the opened file, so two of
        // these objects exclude each other even within one process.
        if (fd_ >= 0) ::flock(fd_, LOCK_EX);
    }
    ~HistoryLock() {
        if (fd_ >= 0) ::close(fd_);  // closing lets the lock go
    }
    // A copy would close the same descriptor a second time.
    HistoryLock(const HistoryLock&) = delete;
    HistoryLock& operator=(const HistoryLock&) = delete;

private:
    int fd_;
};

}  // namespace

ContentHistory::ContentHistory(fs::path dataDir, LogFn log)
    : root_(dataDir / "content"), log_(std::move(log)) {
    // Must be set before `load`, which may already have something to log.
    if (!log_) log_ = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
    load();
}

ContentHistory::FileIdentity ContentHistory::identityOf(const fs::path& file) {
    struct stat info {};
    // A missing file gives the default identity, which equals that of any other missing file, so
    // its continued absence is not taken for a change.
    if (::stat(file.c_str(), &info) != 0) return {};
    return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
            static_cast<std::uint64_t>(info.st_size),
            static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec};
}

void ContentHistory::load() {
    const fs::path file = root_ / "history.json";
    // Taken before the read: if another instance renames a new file in between, the older identity
    // is remembered and the next look-up reads again. The other way round, the newer history would
    // be missed.
    loaded_ = identityOf(file);
    auto text = readFile(file);
    if (!text) return;
    try {
        versions_ = parseVersions(*text);
    } catch (const std::exception& error) {
        // Keep the damaged file for the operator; start a new history beside it.
        log_("content history unreadable (" + std::string(error.what()) + "), set aside");
        std::error_code ec;
        fs::rename(file, root_ / "history.json.damaged", ec);
        versions_.clear();
        // With the damaged file renamed away this is normally the identity of no file, so look-ups
        // do not try to parse it again.
        loaded_ = identityOf(file);
    }
}

// Another instance sharing the data folder may have published since: its history replaces the
// file whole (a rename), so a file that is not the one read holds the newer history.
void ContentHistory::followOtherInstances() const {
    const fs::path file = root_ / "history.json";
    const FileIdentity now = identityOf(file);
    if (now == loaded_) return;
    // Remembered even if the parse below fails, so a damaged file is logged once and not at every
    // look-up.
    loaded_ = now;
    auto text = readFile(file);
    if (!text) return;
    try {
        // A throw comes before the assignment, so the versions read earlier stay.
        versions_ = parseVersions(*text);
    } catch (const std::exception& error) {
        // Served from what was read before; the next start sets the file aside.
        log_("content history of another instance unreadable (" + std::string(error.what()) + ")");
    }
}

bool ContentHistory::save() const {
    json list = json::array();
    for (const auto& v : versions_) list.push_back(toJson(v));
    std::error_code ec;
    fs::create_directories(root_, ec);
    return writeAtomically(root_ / "history.json", json{{"versions", list}}.dump(1));
}

bool ContentHistory::publish(const fs::path& packsDir) {
    std::lock_guard lock(mutex_);
    // Instances that share the data folder publish one at a time, each on the history the one
    // before left there.
    std::error_code made;
    fs::create_directories(root_, made);
    const HistoryLock folderLock(root_ / "history.lock");
    // `load` leaves the versions alone when there is no file, so they are emptied first.
    versions_.clear();
    load();
    auto text = readFile(packsDir / "manifest.json");
    if (!text) {
        log_("no content manifest in " + packsDir.string());
        return false;
    }
    std::string error;
    auto manifest = ContentManifest::parse(*text, &error);
    if (!manifest) {
        log_("content build refused: manifest.json: " + error);
        return false;
    }
    // Points into `versions_` and must not be used after the `push_back` below, which may move the
    // elements.
    const Version* newest = versions_.empty() ? nullptr : &versions_.back();
    // Both must match: the same build number with another tree fingerprint is still published.
    if (newest && newest->buildVersion == manifest->contentVersion && newest->treeMd5 == manifest->treeMd5)
        return true;
    if (newest && newest->version >= protocol::kMaxContentVersion) {
        log_("content build refused: no content version is left above " + std::to_string(newest->version));
        return false;
    }

    Version next;
    // With 12 as the newest version, build 9 becomes 13 and build 20 stays 20; a first build
    // numbered 0 becomes 1. The check above leaves room for the step up.
    next.version = std::max(manifest->contentVersion, newest ? newest->version + 1 : 1);
    next.buildVersion = manifest->contentVersion;
    next.treeMd5 = manifest->treeMd5;
    // Held in memory until every pack has passed, so a refused build leaves no pack files behind.
    std::vector<std::pair<fs::path, std::string>> copies;  // source -> bytes checked
    for (const auto& listed : manifest->packs) {
        Pack pack{listed.path, listed.scale, listed.size, listed.md5, next.version};
        const Pack* old = nullptr;
        if (newest) {
            auto it = newest->packs.find(listed.path);
            if (it != newest->packs.end()) old = &it->second;
        }
        if (old && old->md5 == pack.md5) {
            // Unchanged bytes are not copied again: a pack last changed in version 4 is still
            // served from folder 4 in version 7.
            pack.since = old->since;
        } else {
            std::string bytes;
            if (auto refusal = checkNewPack(packsDir, listed, bytes)) {
                log_("content build refused: " + *refusal);
                return false;
            }
            copies.emplace_back(listed.path, std::move(bytes));
            next.changed.push_back(listed.path);
        }
        next.packs[listed.path] = std::move(pack);
    }
    if (newest) {
        for (const auto& [path, p] : newest->packs) {
            if (!next.packs.count(path)) next.removed.push_back(path);
        }
    }
    fs::path folder = root_ / std::to_string(next.version);
    std::error_code ec;
    fs::remove_all(folder, ec);  // left over from a start that stopped before writing the history
    for (const auto& [path, bytes] : copies) {
        fs::path target = folder / path;
        fs::create_directories(target.parent_path(), ec);
        if (!writeAtomically(target, bytes)) {
            log_("cannot keep content pack " + target.string());
            return false;
        }
    }
    // Added first because `save` writes what `versions_` holds; if that fails it is taken off
    // again, so memory and file agree.
    versions_.push_back(next);
    if (!save()) {
        versions_.pop_back();
        log_("cannot write the content history under " + root_.string());
        return false;
    }
    // The write made a new file; without this the next look-up would take it for another
    // instance's and read it again.
    loaded_ = identityOf(root_ / "history.json");
    return true;
}

int32_t ContentHistory::latest() const {
    std::lock_guard lock(mutex_);
    followOtherInstances();
    return versions_.empty() ? 0 : versions_.back().version;
}

// With versions 3, 5 and 8, asking for 6 gives 5, 99 gives 8 and 2 gives nothing. The result is a
// copy, since a later look-up may replace `versions_` once the lock is released.
std::optional<ContentHistory::Version> ContentHistory::at(int32_t version) const {
    std::lock_guard lock(mutex_);
    followOtherInstances();
    for (auto it = versions_.rbegin(); it != versions_.rend(); ++it) {
        if (it->version <= version) return *it;
    }
    return std::nullopt;
}

std::optional<fs::path> ContentHistory::packFile(int32_t version, const std::string& path) const {
    if (!isSafePackPath(path)) return std::nullopt;
    // `at` takes `mutex_` itself, so this method must not hold it: the mutex is not recursive.
    auto v = at(version);
    if (!v) return std::nullopt;
    auto it = v->packs.find(path);
    if (it == v->packs.end()) return std::nullopt;
    fs::path file = root_ / std::to_string(it->second.since) / path;
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return std::nullopt;
    return file;
}

json ContentHistory::fileList(int32_t from, int32_t to, const std::string& textures,
                              const std::string& platform) const {
    static const std::set<std::string> kScales = {"MD", "SD", "HD"};
    static const std::set<std::string> kPlatforms = {"ios", "android", "web"};
    json list = json::object();
    auto v = at(to);
    if (!v) return list;
    // Numbers the packs within each `since`, in path order, which keeps the keys apart: "4_1",
    // "4_2", "5_1".
    std::map<int32_t, int> counters;
    for (const auto& [path, pack] : v->packs) {
        // A client on version 4 already has the packs of 4; those from 5 on are listed.
        if (pack.since <= from) continue;
        if (!pack.scale.empty() && pack.scale != textures) continue;
        // A pack under another platform's folder is not this client's.
        bool otherPlatform = false;
        size_t start = 0;
        while (true) {
            size_t slash = path.find('/', start);
            // Only folders are tested, as the loop ends before the file name: "android/HD/a.zip"
            // checks "android" and "HD". A folder that names neither a platform nor a scale rules
            // nothing out.
            if (slash == std::string::npos) break;
            std::string part = path.substr(start, slash - start);
            if (kPlatforms.count(part) && part != platform) otherPlatform = true;
            // The flag also covers a folder of another texture scale, so a pack with an empty
            // `scale` can still be left out by its path.
            if (kScales.count(part) && part != textures) otherPlatform = true;
            start = slash + 1;
        }
        if (otherPlatform) continue;
        list[std::to_string(pack.since) + "_" + std::to_string(++counters[pack.since])] = path;
    }
    return list;
}

}  // namespace nestora::server
