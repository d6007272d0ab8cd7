#pragma once
// A JSON value shared between copies until one of them changes it.

#include <nlohmann/json.hpp>

#include <atomic>
#include <memory>
#include <string>

namespace nestora::server {

/// A JSON value that copies share until one of them is changed through `edit`. Every command
/// starts from a copy of its player's cached state, and most commands leave the won levels
/// alone: copying them (and freeing the copy) was a good part of a command's work.
///
/// Not for sharing one object between threads: each thread works on its own copy. A value
/// reached through `get` stays valid until the next `edit` or assignment of this copy.
class SharedJson {
public:
    SharedJson() : value_(emptyObject()) {}
    SharedJson(nlohmann::json value) : value_(std::make_shared<nlohmann::json>(std::move(value))) {}

    const nlohmann::json& get() const { return *value_; }
    const nlohmann::json* operator->() const { return value_.get(); }

    /// The value to change: this copy's own, cloned first while others share it. Drops the
    /// text kept by `derivedText`.
    nlohmann::json& edit() {
        text_.reset();
        if (value_.use_count() != 1) {
            value_ = std::make_shared<nlohmann::json>(*value_);
        } else {
            // The last other owner may have let go on another thread just now: its reads of
            // the value happen before the changes made here.
            std::atomic_thread_fence(std::memory_order_acquire);
        }
        return *value_;
    }

    /// A text made from the value by `make` (which reads nothing else), made once and kept
    /// with the value: copies share it until one is edited. Each value keeps one such text, so
    /// every caller must make the same one (the won levels: their list as a reply writes it).
    /// Like the value, for this copy's own thread only.
    template <class Make>
    const std::string& derivedText(const Make& make) const {
        if (!text_) text_ = std::make_shared<const std::string>(make(get()));
        return *text_;
    }

    /// True when both copies still share one value (neither was changed since one was copied
    /// from the other): then they are equal without a look inside.
    bool sharesWith(const SharedJson& other) const { return value_ == other.value_; }

    friend bool operator==(const SharedJson& a, const SharedJson& b) {
        return a.sharesWith(b) || a.get() == b.get();
    }
    friend bool operator==(const SharedJson& a, const nlohmann::json& b) { return a.get() == b; }

private:
    // One empty object for every default value: a new state allocates nothing for it.
    static const std::shared_ptr<nlohmann::json>& emptyObject() {
        static const std::shared_ptr<nlohmann::json> empty =
            std::make_shared<nlohmann::json>(nlohmann::json::object());
        return empty;
    }

    std::shared_ptr<nlohmann::json> value_;
    mutable std::shared_ptr<const std::string> text_;
};

}  // namespace nestora::server
