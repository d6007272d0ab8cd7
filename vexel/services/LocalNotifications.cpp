/*
 * Keeps scheduled notifications as one JSON array under a single store key. The class holds no
 * list of its own: operations read the array from the store, and a change writes it back whole and
 * flushes. load() leaves out damaged and past entries, so the next save drops them from the store
 * as well.
 */
#include "vexel/services/LocalNotifications.h"

#include <algorithm>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "vexel/runtime/Clock.h"
#include "vexel/runtime/LogSink.h"
#include "vexel/services/KeyValueStore.h"

namespace vexel {

namespace {
using nlohmann::json;

// The division drops the fraction, so 1999 ms gives second 1.
int64_t nowSeconds() {
    return clock().epochMs() / 1000;
}

// These key names must match the ones fromJson() looks up, or saved entries would be skipped as
// damaged.
json toJson(const LocalNotification& n) {
    return {{"id", n.id}, {"title", n.title}, {"text", n.text}, {"fireAt", n.fireAtEpochSeconds}};
}

// Stored data is outside input: take only well-formed entries.
bool fromJson(const json& j, LocalNotification& out) {
    if (!j.is_object()) return false;
    auto id = j.find("id");
    auto title = j.find("title");
    auto text = j.find("text");
    auto fireAt = j.find("fireAt");
    if (id == j.end() || !id->is_number_integer() || title == j.end() || !title->is_string() ||
        text == j.end() || !text->is_string() || fireAt == j.end() || !fireAt->is_number_integer()) {
        return false;
    }
    // Read as 64 bits and range-checked before narrowing: 4294967297 cast straight to 32 bits
    // would become id 1.
    auto idValue = id->get<int64_t>();
    if (idValue < INT32_MIN || idValue > INT32_MAX) return false;
    out = {static_cast<int32_t>(idValue), title->get<std::string>(), text->get<std::string>(),
           fireAt->get<int64_t>()};
    return true;
}
}  // namespace

LocalNotifications::LocalNotifications(KeyValueStore& store) : store_(store) {}

// A notification whose time has already passed is still stored and logged, but the next load()
// leaves it out.
void LocalNotifications::schedule(LocalNotification notification) {
    auto all = load();
    all.erase(std::remove_if(all.begin(), all.end(), [&](const auto& n) { return n.id == notification.id; }),
              all.end());
    // Logged before the move below, which may empty the title.
    logLine("Local notification " + std::to_string(notification.id) + " scheduled at " +
            std::to_string(notification.fireAtEpochSeconds) + ": " + notification.title);
    all.push_back(std::move(notification));
    save(all);
}

bool LocalNotifications::cancel(int32_t id) {
    auto all = load();
    auto before = all.size();
    all.erase(std::remove_if(all.begin(), all.end(), [id](const auto& n) { return n.id == id; }), all.end());
    // No match means no save. An entry whose time has passed is not in the loaded list, so
    // cancelling it returns false.
    if (all.size() == before) return false;
    save(all);
    return true;
}

void LocalNotifications::cancelAll() {
    // Stores an empty array rather than removing the key.
    save({});
}

std::vector<LocalNotification> LocalNotifications::list() const {
    auto all = load();
    std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) {
        // The id settles equal times, so ids 7 and 3 due at the same second come out as 3, 7.
        return a.fireAtEpochSeconds != b.fireAtEpochSeconds ? a.fireAtEpochSeconds < b.fireAtEpochSeconds
                                                            : a.id < b.id;
    });
    return all;
}

std::vector<LocalNotification> LocalNotifications::load() const {
    std::vector<LocalNotification> out;
    auto stored = store_.get(kStoreKey);
    if (!stored) return out;
    // The damaged value stays in the store until the next save replaces it.
    if (!stored->is_array()) {
        logLine("Stored local notifications are damaged; the schedule is empty");
        return out;
    }
    int64_t now = nowSeconds();
    for (const auto& entry : *stored) {
        LocalNotification n;
        if (!fromJson(entry, n)) {
            logLine("Skipping a damaged local notification: " +
                    entry.dump(-1, ' ', false, json::error_handler_t::replace));
            continue;
        }
        // Strictly later than now: an entry due in the current second already counts as past.
        if (n.fireAtEpochSeconds > now) out.push_back(std::move(n));
    }
    return out;
}

void LocalNotifications::save(const std::vector<LocalNotification>& all) {
    json list = json::array();
    for (const auto& n : all) list.push_back(toJson(n));
    store_.set(kStoreKey, std::move(list));
    // Written at once, so a change does not wait for the game's next flush.
    store_.flush();
}

}  // namespace vexel
