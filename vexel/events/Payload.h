#pragma once
// The one payload type every event of the program carries.

#include <any>
#include <map>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

namespace vexel {

/// Data of an event: plain JSON data, plus named typed references for what JSON cannot hold
/// (a display object, a callback). One type for the whole program, so any bus carries any event.
class Payload {
public:
    Payload() = default;
    Payload(nlohmann::json data) : data(std::move(data)) {}  // NOLINT: implicit on purpose

    /// The plain data part (null when the event carries none).
    nlohmann::json data;

    /// Stores a typed reference under a key (replacing what was there).
    template <class T>
    Payload& setRef(const std::string& key, T value) {
        refs_[key] = std::any(std::move(value));
        return *this;
    }

    /// The reference stored under key, or nullptr when absent or of another type.
    template <class T>
    const T* ref(const std::string& key) const {
        auto it = refs_.find(key);
        return it == refs_.end() ? nullptr : std::any_cast<T>(&it->second);
    }

    bool hasRef(const std::string& key) const { return refs_.count(key) != 0; }

private:
    std::map<std::string, std::any> refs_;
};

}  // namespace vexel
