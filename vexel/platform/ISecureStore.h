#pragma once
// The platform's protected storage for secrets: login records and their tokens.

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace vexel {

class KeyValueStore;

/// Secrets by key, kept apart from the plain stores and readable only by this user. Values are
/// never written to the log, not even when a write fails. The program's store keeps one file
/// per key under the data folder (FileSecureStore); tests use a memory one.
class ISecureStore {
public:
    virtual ~ISecureStore() = default;

    /// The value under key, or nothing.
    virtual std::optional<nlohmann::json> get(const std::string& key) const = 0;
    /// Stores the value for good; false when it could not be written (the old value stays).
    virtual bool set(const std::string& key, const nlohmann::json& value) = 0;
    /// Forgets the key; false when it could not be removed.
    virtual bool remove(const std::string& key) = 0;

    /// Moves a record that an older build kept in a plain store into this store: read once,
    /// stored here (a value already here wins) and removed from the plain store, which is then
    /// written. A record that cannot be stored here stays where it was. Gives the value now kept.
    std::optional<nlohmann::json> takeOver(const std::string& key, KeyValueStore& defaultStore);

    /// The store in use: the data folder's unless one is installed.
    static ISecureStore& instance();
    /// Installs a store (tests install a memory one); nullptr restores the data folder's.
    static void setInstance(std::shared_ptr<ISecureStore> store);
};

}  // namespace vexel
