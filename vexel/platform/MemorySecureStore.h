#pragma once
// Secrets kept in memory only, for tests.

#include <map>

#include "vexel/platform/ISecureStore.h"

namespace vexel {

/// A secure store that lives as long as the object and writes nothing.
class MemorySecureStore final : public ISecureStore {
public:
    std::optional<nlohmann::json> get(const std::string& key) const override {
        const auto it = values_.find(key);
        return it == values_.end() ? std::nullopt : std::optional(it->second);
    }
    bool set(const std::string& key, const nlohmann::json& value) override {
        values_[key] = value;
        return true;
    }
    bool remove(const std::string& key) override {
        values_.erase(key);
        return true;
    }

private:
    std::map<std::string, nlohmann::json> values_;
};

}  // namespace vexel
