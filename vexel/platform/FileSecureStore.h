#pragma once
// Secrets kept as files only their owner can read.

#include <filesystem>

#include "vexel/platform/ISecureStore.h"

namespace vexel {

/// One file per key in a folder of mode 0700, each file of mode 0600, written whole through a
/// temporary file of the same mode, so no moment exposes a secret to other users. A desktop has
/// no keychain this layer can rely on, so the protection is the file system's.
class FileSecureStore final : public ISecureStore {
public:
    explicit FileSecureStore(std::filesystem::path folder);

    std::optional<nlohmann::json> get(const std::string& key) const override;
    bool set(const std::string& key, const nlohmann::json& value) override;
    bool remove(const std::string& key) override;

    /// The file that holds the key.
    std::filesystem::path fileOf(const std::string& key) const;

private:
    bool ensureFolder() const;

    std::filesystem::path folder_;
};

}  // namespace vexel
