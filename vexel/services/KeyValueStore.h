#pragma once
// Named persistent maps from text keys to JSON values.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "vexel/services/AtomicFile.h"

namespace vexel {

/// One named store, kept in memory and written as one JSON file. Changes stay in memory
/// until flush() (the game flushes on "saveProgress" and on deactivation; the program
/// flushes every store once more on exit). A file that cannot be read is set aside as
/// "<file>.corrupt-<epoch seconds>", logged, and the store starts empty.
class KeyValueStore {
public:
    /// Loads the store kept in file (empty when the file does not exist yet).
    KeyValueStore(std::string name, std::filesystem::path file);

    const std::string& name() const { return name_; }
    const std::filesystem::path& file() const { return file_; }

    /// The value under key, or nothing when absent.
    std::optional<nlohmann::json> get(const std::string& key) const;
    void set(const std::string& key, nlohmann::json value);
    /// True when the key was there.
    bool remove(const std::string& key);
    bool contains(const std::string& key) const { return values_.count(key) != 0; }
    /// The keys in text order.
    std::vector<std::string> keys() const;
    void clear();

    /// Whether there are changes not yet written.
    bool dirty() const { return dirty_; }
    /// Writes the store now when it has unwritten changes; false when writing failed (the
    /// changes stay pending for the next flush).
    bool flush();

    /// Test hook passed to each write (see AtomicFile::BeforeRename).
    void setBeforeRename(AtomicFile::BeforeRename hook) { beforeRename_ = std::move(hook); }

private:
    void load();
    void setAside(const std::string& why);

    std::string name_;
    std::filesystem::path file_;
    std::map<std::string, nlohmann::json> values_;
    bool dirty_ = false;
    bool writable_ = true;
    AtomicFile::BeforeRename beforeRename_;
};

}  // namespace vexel
