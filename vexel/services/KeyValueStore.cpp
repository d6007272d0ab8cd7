/*
 * Holds a map of JSON values in memory and writes it out as one file. The constructor loads the
 * file, changes only mark the map dirty, and flush() writes the whole map and clears the mark on
 * success. An unusable file is renamed out of the way first; if that fails, writing stays blocked
 * for the life of the object.
 */
#include "vexel/services/KeyValueStore.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "vexel/runtime/Clock.h"
#include "vexel/runtime/LogSink.h"

namespace vexel {

namespace fs = std::filesystem;

KeyValueStore::KeyValueStore(std::string name, fs::path file)
    : name_(std::move(name)), file_(std::move(file)) {
    load();
}

std::optional<nlohmann::json> KeyValueStore::get(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void KeyValueStore::set(const std::string& key, nlohmann::json value) {
    values_[key] = std::move(value);
    // Marked even when the new value equals the old one, so the next flush writes the file again.
    dirty_ = true;
}

bool KeyValueStore::remove(const std::string& key) {
    if (values_.erase(key) == 0) return false;
    dirty_ = true;
    return true;
}

std::vector<std::string> KeyValueStore::keys() const {
    std::vector<std::string> out;
    out.reserve(values_.size());
    for (const auto& entry : values_) out.push_back(entry.first);
    return out;
}

void KeyValueStore::clear() {
    if (values_.empty()) return;
    values_.clear();
    dirty_ = true;
}

bool KeyValueStore::flush() {
    // A clean store reports success without touching the disk, even when writing is blocked.
    if (!dirty_) return true;
    if (!writable_) {
        logLine("Store \"" + name_ + "\" not written: its unreadable file is still in the way");
        return false;
    }
    std::error_code ec;
    // The error is not checked here: without the folder, the write below fails and is reported.
    fs::create_directories(file_.parent_path(), ec);
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, value] : values_) doc[key] = value;
    // Invalid UTF-8 in a text is replaced rather than refused, so one bad value cannot
    // keep the whole store off the disk.
    std::string text = doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (!AtomicFile::write(file_, text, beforeRename_)) {
        logLine("Store \"" + name_ + "\" not written");
        return false;
    }
    // Reached only after a successful write; a failure or a throwing hook leaves the changes
    // pending.
    dirty_ = false;
    return true;
}

void KeyValueStore::load() {
    std::error_code ec;
    if (!fs::exists(file_, ec)) return;
    std::ifstream in(file_, std::ios::binary);
    if (!in) {
        setAside("cannot be read");
        return;
    }
    std::ostringstream text;
    text << in.rdbuf();
    in.close();
    // The last argument turns parse exceptions off, so bad text yields a discarded value. An empty
    // file counts as bad text and is set aside too.
    auto doc = nlohmann::json::parse(text.str(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        setAside(doc.is_discarded() ? "is not valid JSON" : "does not hold an object");
        return;
    }
    // Fills the map directly rather than through set(), so a freshly loaded store is not dirty.
    for (auto& [key, value] : doc.items()) values_[key] = value;
}

void KeyValueStore::setAside(const std::string& why) {
    // At epoch 1700000000123 ms, save.json becomes save.json.corrupt-1700000000.
    std::string stem = file_.filename().string() + ".corrupt-" + std::to_string(clock().epochMs() / 1000);
    fs::path aside = file_.parent_path() / stem;
    std::error_code ec;
    // A rename would replace an existing file, so a name already taken gets -1, then -2, and
    // earlier copies are kept.
    for (int n = 1; fs::exists(aside, ec); ++n)
        aside = file_.parent_path() / (stem + "-" + std::to_string(n));
    fs::rename(file_, aside, ec);
    if (ec) {
        writable_ = false;  // writing now would destroy the only copy
        logLine("Store \"" + name_ + "\": " + file_.string() + " " + why + " and cannot be set aside (" +
                ec.message() + "); starting empty");
        return;
    }
    logLine("Store \"" + name_ + "\": " + file_.string() + " " + why + "; set aside as " + aside.string() +
            ", starting empty");
}

}  // namespace vexel
