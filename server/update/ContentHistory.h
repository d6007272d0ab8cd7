#pragma once
// The content versions the update service has published, with the packs of each.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace nestora::server {

/// Keeps every content version the server has served under "<data>/content": the packs that
/// changed in version V are copied to "<data>/content/V/<path>", and "history.json" lists for
/// each version its packs (path, scale, size, md5 and the version in which that pack last
/// changed) and what changed and went away. A content build with a new content version or a
/// new tree fingerprint becomes a new version, numbered above every earlier one, so a client on
/// any older version can be told exactly which packs it lacks. Instances that share the data
/// folder see each other's versions: every look-up first reads the history again when another
/// instance has written it since.
class ContentHistory {
public:
    /// One pack of a version.
    struct Pack {
        std::string path;
        std::string scale;  // empty: for every scale
        uint64_t size = 0;
        std::string md5;
        int32_t since = 0;  // version in which these bytes were published
    };
    /// One published version.
    struct Version {
        int32_t version = 0;
        int32_t buildVersion = 0;  // the content build's own number
        std::string treeMd5;
        std::map<std::string, Pack> packs;
        std::vector<std::string> changed;
        std::vector<std::string> removed;
    };

    using LogFn = std::function<void(const std::string&)>;

    /// Reads the history kept under dataDir ("content/history.json").
    explicit ContentHistory(std::filesystem::path dataDir, LogFn log = {});

    /// Publishes the content build in packsDir (its "manifest.json" and zips) when it differs
    /// from the newest version. False when the build was refused (the history stays as it was).
    bool publish(const std::filesystem::path& packsDir);

    /// The newest version (0 before anything was published).
    int32_t latest() const;
    /// The version, or the newest one below it; nothing when none is that old.
    std::optional<Version> at(int32_t version) const;
    /// The file that holds a pack as it was in the given version, or nothing.
    std::optional<std::filesystem::path> packFile(int32_t version, const std::string& path) const;
    /// The file-list reply for a client on version `from` moving to version `to`: every pack of
    /// `to` for that texture scale and platform published after `from`, "<since>_<n>" -> path.
    nlohmann::json fileList(int32_t from, int32_t to, const std::string& textures,
                            const std::string& platform) const;

    const std::filesystem::path& root() const { return root_; }

private:
    /// Which file a path named when it was read: another instance's rename makes another.
    struct FileIdentity {
        std::uint64_t device = 0, inode = 0, size = 0;
        std::int64_t modifiedNs = -1;  // -1: no file
        bool operator==(const FileIdentity&) const = default;
    };
    static FileIdentity identityOf(const std::filesystem::path& file);

    void load();
    bool save() const;
    /// Reads the history again when the file is no longer the one last read or written here.
    void followOtherInstances() const;

    std::filesystem::path root_;
    LogFn log_;
    mutable std::vector<Version> versions_;  // oldest first
    mutable FileIdentity loaded_;            // of the history file versions_ came from
    mutable std::mutex mutex_;
};

}  // namespace nestora::server
