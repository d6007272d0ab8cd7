#pragma once
// A player's won levels: one JSON record per level key, shared between copies record by record.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace nestora::server {

/// The won levels of a player (level key, such as "3-7", to its record), ordered by key. Every
/// command starts from a copy of its player's cached state: copies share the whole list, and a
/// change clones only the list's index and the one record changed, never the other records. A
/// level end used to clone every won level and free the old ones again, a tenth of a command's
/// work for a player far into the game. A record is never changed, only replaced.
///
/// Not for sharing one object between threads: each thread works on its own copy. A record
/// reached through `find`, `at` or `records` stays valid until the next change of this copy.
class WonLevels {
public:
    /// One won level: its record, and the record as reply text (`protocol::writeJson`, ASCII),
    /// written once when the record is set: a reply lists every won level, and writing each
    /// record again for every change of one was the largest part of a level end.
    struct Entry {
        nlohmann::json record;
        std::string text;
        /// The level's place in level order (`loc` * 100 + `level`, missing ones 0), read once
        /// when the record is set: every reply of the list sorts by it.
        std::int64_t order = 0;
    };
    /// The index of the records: (key, record) pairs sorted by key, in one block. A level end
    /// copies it whole (the copy of a cached state may not change what other copies see); as a
    /// tree of 195 nodes that copy, and the old one's release, were two hundred allocations
    /// and frees a level end.
    class Records {
    public:
        using value_type = std::pair<std::string, std::shared_ptr<const Entry>>;
        using const_iterator = std::vector<value_type>::const_iterator;

        const_iterator begin() const { return items_.begin(); }
        const_iterator end() const { return items_.end(); }
        std::size_t size() const { return items_.size(); }
        bool empty() const { return items_.empty(); }
        /// The pair of the key, or `end()`.
        const_iterator find(std::string_view key) const;
        /// The record of the key; throws `std::out_of_range` when there is none.
        const std::shared_ptr<const Entry>& at(std::string_view key) const;
        /// Sets the key's record, in its place by key.
        void insertOrAssign(const std::string& key, std::shared_ptr<const Entry> entry);
        void erase(std::string_view key);

    private:
        static bool keyBefore(const value_type& item, std::string_view key);
        std::vector<value_type>::iterator lowerBound(std::string_view key);
        std::vector<value_type> items_;
    };

    WonLevels();
    /// The records of a JSON object (key to record). Throws `StorageError` for anything else.
    WonLevels(const nlohmann::json& levels);  // NOLINT: a JSON object of levels is a list of them

    const nlohmann::json* find(std::string_view key) const;
    /// The record of the key; throws `std::out_of_range` when there is none.
    const nlohmann::json& at(std::string_view key) const;
    std::size_t size() const { return records_->size(); }
    /// Every level by key, in key order.
    const Records& records() const { return *records_; }

    /// Sets the key's record in this copy alone (other copies keep theirs). Drops the text kept
    /// by `derivedText`.
    void set(const std::string& key, nlohmann::json record);
    void erase(std::string_view key);

    /// The whole list as one JSON object.
    nlohmann::json toJson() const;

    /// A text made from the levels by `make` (which reads nothing else), made once and kept
    /// with them: copies share it until one is changed. Each list keeps one such text, so every
    /// caller must make the same one (their list as a reply writes it). Like the levels, for
    /// this copy's own thread only.
    template <class Make>
    const std::string& derivedText(const Make& make) const {
        if (!text_) text_ = std::make_shared<const std::string>(make(*this));
        return *text_;
    }

    /// True when both copies still share one list (neither was changed since one was copied
    /// from the other): then they are equal without a look inside.
    bool sharesWith(const WonLevels& other) const { return records_ == other.records_; }

    friend bool operator==(const WonLevels& a, const WonLevels& b);
    friend bool operator==(const WonLevels& a, const nlohmann::json& b) { return a.toJson() == b; }

private:
    // The list, this copy's own from here on. The last other owner may have let go on another
    // thread just now: its reads happen before the changes made here.
    Records& ownRecords();

    std::shared_ptr<Records> records_;
    mutable std::shared_ptr<const std::string> text_;
};

}  // namespace nestora::server
