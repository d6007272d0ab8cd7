/*
 * Maps store names to JSON files under a root folder and hands out one KeyValueStore per name. A
 * store is created on its first open() and stays in the map, so later calls and flushAll() reach
 * the same object. The shared directory takes its root from StorageFolder when first asked for, so
 * the data folder must be configured before that.
 */
#include "vexel/services/StoreDirectory.h"
#include "vexel/runtime/TestReset.h"

#include <cstdint>
#include <cstdio>

#include "vexel/services/StorageFolder.h"

namespace vexel {

namespace {
// Keeps "<name>.json.corrupt-<epoch>" and "<name>.json.tmp" within the 255 bytes of a file name.
constexpr std::size_t kMaxEscaped = 180;

std::unique_ptr<StoreDirectory>& sharedDirectory() {
    static std::unique_ptr<StoreDirectory> directory;
    return directory;
}

bool keptAsIs(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '-';
}

std::string hex2(unsigned char c) {
    char buf[4];
    // A slash becomes "%2F"; the buffer holds the percent sign, two digits and the terminator.
    std::snprintf(buf, sizeof buf, "%%%02X", c);
    return buf;
}

// 64-bit FNV-1a: the result depends only on the bytes, so a long name finds its file again on the
// next run.
uint64_t fnv1a(const std::string& text) {
    uint64_t h = 0xcbf29ce484222325ULL;
    for (unsigned char c : text) {
        h ^= c;
        h *= 0x100000001b3ULL;
    }
    return h;
}
}  // namespace

StoreDirectory::StoreDirectory(std::filesystem::path root) : root_(std::move(root)) {}

StoreDirectory& StoreDirectory::instance() {
    auto& directory = sharedDirectory();
    if (!directory)
        directory = std::make_unique<StoreDirectory>(StorageFolder::instance().dataDir() / "stores");
    return *directory;
}

void StoreDirectory::resetInstance() {
    sharedDirectory().reset();
}

bool StoreDirectory::flushShared() {
    auto& directory = sharedDirectory();
    // With no shared directory there is nothing to write, which counts as success and does not
    // create one.
    return !directory || directory->flushAll();
}

KeyValueStore& StoreDirectory::open(const std::string& name) {
    auto it = stores_.find(name);
    if (it == stores_.end()) {
        auto store = std::make_unique<KeyValueStore>(name, root_ / (fileNameFor(name) + ".json"));
        it = stores_.emplace(name, std::move(store)).first;
    }
    // The map owns stores through pointers, so this reference stays valid while others are opened.
    return *it->second;
}

bool StoreDirectory::flushAll() {
    bool ok = true;
    // flush() stands before && so that one failure does not skip the remaining stores.
    for (auto& entry : stores_) ok = entry.second->flush() && ok;
    return ok;
}

std::string StoreDirectory::fileNameFor(const std::string& name) {
    // Cannot clash with an escaped byte, which has two digits after the percent sign.
    if (name.empty()) return "%";
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        auto c = static_cast<unsigned char>(name[i]);
        bool leadingDot = i == 0 && c == '.';
        out += keptAsIs(c) && !leadingDot ? std::string(1, static_cast<char>(c)) : hex2(c);
    }
    if (out.size() > kMaxEscaped) {
        char hash[24];
        std::snprintf(hash, sizeof hash, "~%016llx", static_cast<unsigned long long>(fnv1a(name)));
        // 163 kept characters plus "~" and 16 digits make 180. A short name cannot contain a bare
        // "~", since that byte is escaped.
        out = out.substr(0, kMaxEscaped - 17) + hash;
    }
    return out;
}

namespace {
const TestReset resetsStoreDirectory{ResetStage::Platform, &StoreDirectory::resetInstance};
}  // namespace

}  // namespace vexel
