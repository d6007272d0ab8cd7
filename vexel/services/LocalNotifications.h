#pragma once
// Local notifications: a schedule kept on the device. A desktop shows none of them.

#include <cstdint>
#include <string>
#include <vector>

namespace vexel {

class KeyValueStore;

/// One scheduled notification.
struct LocalNotification {
    int32_t id = 0;
    std::string title;
    std::string text;
    /// When it fires, in Unix seconds.
    int64_t fireAtEpochSeconds = 0;

    bool operator==(const LocalNotification&) const = default;
};

/// The schedule of local notifications, kept in a store so it outlives the run. Scheduling
/// an id that is already scheduled replaces it; notifications whose time has passed (by the
/// installed clock) are dropped, as a device drops the ones it has shown.
class LocalNotifications {
public:
    explicit LocalNotifications(KeyValueStore& store);

    void schedule(LocalNotification notification);
    /// True when a notification with that id was scheduled.
    bool cancel(int32_t id);
    void cancelAll();
    /// The notifications still to come, soonest first (same time: by id).
    std::vector<LocalNotification> list() const;

    static constexpr const char* kStoreKey = "localNotifications";

private:
    std::vector<LocalNotification> load() const;
    void save(const std::vector<LocalNotification>& all);

    KeyValueStore& store_;
};

}  // namespace vexel
