#pragma once
// The one payload type every event of the program carries.

#include <any>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include <nlohmann/json_fwd.hpp>

namespace vexel {

/// A JSON value kept on the heap, so a header that carries one needs only the JSON forward
/// declarations; the files that read or build the value include <nlohmann/json.hpp>. It copies
/// deeply and reads as null until a value is stored (an event without data allocates nothing).
class JsonBox {
public:
    JsonBox() noexcept;
    JsonBox(nlohmann::json value);  // NOLINT: implicit on purpose, as the plain member it boxes
    JsonBox(const JsonBox& other);
    JsonBox(JsonBox&& other) noexcept;
    JsonBox& operator=(const JsonBox& other);
    JsonBox& operator=(JsonBox&& other) noexcept;
    JsonBox& operator=(nlohmann::json value);
    ~JsonBox();

    /// The value; null when none was stored. The writable form stores a null first.
    const nlohmann::json& operator*() const;
    nlohmann::json& operator*();
    const nlohmann::json* operator->() const { return &**this; }
    nlohmann::json* operator->() { return &**this; }
    operator const nlohmann::json&() const { return **this; }  // NOLINT: reads as the value
    operator nlohmann::json&() { return **this; }              // NOLINT: reads as the value

    /// Member or element access, as on the value (needs the full JSON header where used).
    template <class Key>
    decltype(auto) operator[](Key&& key) {
        return (**this)[std::forward<Key>(key)];
    }
    template <class Key>
    decltype(auto) operator[](Key&& key) const {
        return (**this)[std::forward<Key>(key)];
    }

private:
    std::unique_ptr<nlohmann::json> value_;
};

/// Data of an event: plain JSON data, plus named typed references for what JSON cannot hold
/// (a display object, a callback). One type for the whole program, so any bus carries any event.
class Payload {
public:
    Payload() = default;
    Payload(nlohmann::json data);  // NOLINT: implicit on purpose

    /// The plain data part (null when the event carries none).
    JsonBox data;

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
