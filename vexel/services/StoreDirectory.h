#pragma once
// The folder of the named key-value stores.

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "vexel/services/KeyValueStore.h"

namespace vexel {

/// Opens named stores, one file each under "<root>/<escaped name>.json", and keeps them
/// open: every open() of a name gives the same store.
class StoreDirectory {
public:
    explicit StoreDirectory(std::filesystem::path root);

    /// The stores of the application's data folder ("<data>/stores").
    static StoreDirectory& instance();
    static void resetInstance();
    /// Flushes the shared directory's stores, if any was opened (on exit and deactivation).
    static bool flushShared();

    KeyValueStore& open(const std::string& name);
    /// Writes every store with unwritten changes; false when any write failed.
    bool flushAll();

    const std::filesystem::path& root() const { return root_; }

    /// The file name of a store name: letters, digits, ".", "_" and "-" stay, every other
    /// byte becomes "%XX" (so different names never share a file), a leading "." is
    /// escaped too (no hidden files, never "." or ".."), and the empty name is "%".
    /// Very long names are cut and followed by "~" and a hash of the whole name.
    static std::string fileNameFor(const std::string& name);

private:
    std::filesystem::path root_;
    std::map<std::string, std::unique_ptr<KeyValueStore>> stores_;
};

}  // namespace vexel
