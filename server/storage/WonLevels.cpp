/*
 * Keeps JSON records in a sorted index that copies share until one of them changes. `set` and
 * `erase` go through `ownRecords`, which drops the derived text and clones the index when another
 * owner holds it; the entries stay shared, since they are const and only ever replaced. `entryOf`
 * builds an entry once, with its reply text and sort number ready. Look-ups are binary searches,
 * so the pairs must stay in ascending key order without duplicates, which `insertOrAssign` keeps.
 */
#include "server/storage/WonLevels.h"

#include "protocol/JsonText.h"
#include "server/storage/StorageError.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <climits>
#include <cmath>
#include <stdexcept>

namespace nestora::server {

namespace {
// One empty list for every default value: a new state allocates nothing for it.
const std::shared_ptr<WonLevels::Records>& emptyRecords() {
    // This static holds a reference of its own, so a default list never counts as solely owned:
    // `ownRecords` clones it before the first change, and the shared empty list is never written
    // to.
    static const auto empty = std::make_shared<WonLevels::Records>();
    return empty;
}

// A whole number of the record, as the game reads one (a number, a whole float or its text);
// 0 for anything else.
std::int64_t wholeNumberOf(const nlohmann::json& record, std::string_view key) {
    auto it = record.find(key);
    if (it == record.end()) return 0;
    // Tested before the signed case because `is_number_integer` is true for unsigned values too,
    // and one above INT64_MAX would come out negative there.
    if (it->is_number_unsigned()) {
        const auto value = it->get<std::uint64_t>();
        return value > static_cast<std::uint64_t>(INT64_MAX) ? 0 : static_cast<std::int64_t>(value);
    }
    if (it->is_number_integer()) return it->get<std::int64_t>();
    if (it->is_number_float()) {
        const double d = it->get<double>();
        // Up to 9.0e15, just under 2^53, a double holds whole numbers exactly: 3.0 gives 3, while
        // 3.5 and 1e16 give 0.
        return std::isfinite(d) && d == std::floor(d) && std::fabs(d) <= 9.0e15 ? static_cast<std::int64_t>(d)
                                                                                : 0;
    }
    if (!it->is_string()) return 0;
    const std::string& text = it->get_ref<const std::string&>();
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be the number: "12" gives 12, but "12a", " 12", "+12" and a value too
    // large for 64 bits give 0.
    return ec == std::errc() && end == text.data() + text.size() && !text.empty() ? value : 0;
}

std::shared_ptr<const WonLevels::Entry> entryOf(nlohmann::json record) {
    // Written before the record is moved into the entry below.
    std::string text = protocol::writeJson(record, protocol::JsonCharset::Ascii);
    // `loc` 3 with `level` 7 gives 307.
    const std::int64_t order =
        record.is_object() ? wholeNumberOf(record, "loc") * 100 + wholeNumberOf(record, "level") : 0;
    return std::make_shared<const WonLevels::Entry>(
        WonLevels::Entry{std::move(record), std::move(text), order});
}
}  // namespace

bool WonLevels::Records::keyBefore(const value_type& item, std::string_view key) {
    return item.first < key;
}

std::vector<WonLevels::Records::value_type>::iterator WonLevels::Records::lowerBound(std::string_view key) {
    return std::lower_bound(items_.begin(), items_.end(), key, keyBefore);
}

WonLevels::Records::const_iterator WonLevels::Records::find(std::string_view key) const {
    auto it = std::lower_bound(items_.begin(), items_.end(), key, keyBefore);
    return it != items_.end() && it->first == key ? it : items_.end();
}

const std::shared_ptr<const WonLevels::Entry>& WonLevels::Records::at(std::string_view key) const {
    auto it = find(key);
    if (it == end()) throw std::out_of_range("no won level " + std::string(key));
    return it->second;
}

void WonLevels::Records::insertOrAssign(const std::string& key, std::shared_ptr<const Entry> entry) {
    auto it = lowerBound(key);
    if (it != items_.end() && it->first == key) {
        it->second = std::move(entry);
    } else {
        items_.emplace(it, key, std::move(entry));
    }
}

void WonLevels::Records::erase(std::string_view key) {
    auto it = lowerBound(key);
    if (it != items_.end() && it->first == key) items_.erase(it);
}

WonLevels::WonLevels() : records_(emptyRecords()) {}

WonLevels::WonLevels(const nlohmann::json& levels) : records_(std::make_shared<Records>()) {
    if (!levels.is_object()) throw StorageError("the won levels are not a JSON object");
    // A JSON object's members come sorted by key: each one goes at the end.
    for (const auto& [key, record] : levels.items()) records_->insertOrAssign(key, entryOf(record));
}

const nlohmann::json* WonLevels::find(std::string_view key) const {
    auto it = records_->find(key);
    return it == records_->end() ? nullptr : &it->second->record;
}

const nlohmann::json& WonLevels::at(std::string_view key) const {
    const nlohmann::json* record = find(key);
    if (record == nullptr) throw std::out_of_range("no won level " + std::string(key));
    return *record;
}

WonLevels::Records& WonLevels::ownRecords() {
    text_.reset();
    if (records_.use_count() != 1) {
        // Copies the keys and the pointers, not the records behind them.
        records_ = std::make_shared<Records>(*records_);
    } else {
        // `use_count` gives no ordering by itself, so a count of 1 needs this fence before the
        // list is changed in place.
        std::atomic_thread_fence(std::memory_order_acquire);
    }
    return *records_;
}

void WonLevels::set(const std::string& key, nlohmann::json record) {
    ownRecords().insertOrAssign(key, entryOf(std::move(record)));
}

void WonLevels::erase(std::string_view key) {
    // Leaving early for an unknown key keeps the list shared and the derived text in place.
    if (find(key) == nullptr) return;
    ownRecords().erase(key);
}

nlohmann::json WonLevels::toJson() const {
    nlohmann::json levels = nlohmann::json::object();
    for (const auto& [key, entry] : *records_) levels[key] = entry->record;
    return levels;
}

bool operator==(const WonLevels& a, const WonLevels& b) {
    if (a.sharesWith(b)) return true;
    if (a.size() != b.size()) return false;
    for (auto x = a.records_->begin(), y = b.records_->begin(); x != a.records_->end(); ++x, ++y) {
        if (x->first != y->first) return false;
        // Entries still shared are equal by pointer, so only those replaced since the copy are
        // compared in depth.
        if (x->second != y->second && x->second->record != y->second->record) return false;
    }
    return true;
}

}  // namespace nestora::server
