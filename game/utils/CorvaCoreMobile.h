#pragma once
// The device's core native services: reminders for an absent player, reachability, a
// one-button native dialog and vibration.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vexel {
class KeyValueStore;
}  // namespace vexel

namespace nestora {

/// The native service as the platform offers it. A missing entry counts as unsupported.
struct CoreNativeService {
    std::function<bool()> isSupported;
    std::function<void()> create;  // may throw
    std::function<void(int32_t id, int64_t delaySeconds, const std::string& title,
                       const std::string& message)>
        scheduleLocalNotification;
    std::function<void()> cancelAllLocalNotifications;
    std::function<void(int32_t)> vibrate;
    std::function<bool()> isReachable;
    std::function<void(const std::string& title, const std::string& message, const std::string& button)>
        modalDialog;
};

/// The player's lives, as the reminders need them.
struct ReminderLives {
    int32_t life = 0;
    int32_t max_life = 0;
    int32_t time_regeneration = 0;  // seconds per life
    int32_t my_time = 0;            // seconds until the next life
};

/// The single front of the native services, reached as CorvaCoreMobile::instance().
class CorvaCoreMobile {
public:
    static constexpr int32_t LOCALPUSH_7DAYS = 100;
    static constexpr int32_t LOCALPUSH_3DAYS = 110;
    static constexpr int32_t LOCALPUSH_LIFE = 120;
    static constexpr int32_t LOCALPUSH_LIFES = 130;
    /// The answer of the last reachability check.
    static inline bool CONNECT_STATUS = false;

    /// What the reminders and dialogs read from other subsystems; installed by their owners.
    struct Sources {
        std::function<std::string(const std::string& key)> text;  // language texts
        std::function<std::optional<ReminderLives>()> lives;      // the current player's lives
        std::function<void(const std::string& title, const std::string& message, const std::string& button)>
            msgBox;
    };

    /// Made on first use with the service then installed.
    static CorvaCoreMobile& instance();
    static CoreNativeService& service();
    static Sources& sources();
    static void resetForTests();
    /// Connects the service to the platform layer: the recorded schedule of local
    /// notifications in the given store, the system alert for the modal dialog, and `reachable`
    /// for the network test. Vibration does nothing on a desktop. Call before first use.
    static void installPlatformService(vexel::KeyValueStore& notificationStore,
                                       std::function<bool()> reachable);

    /// Cancels every notification, then schedules the reminders for an absent player.
    void initAFKLocalPushes();
    void cancelAFKLocalPushes();
    void localPush(int32_t pushCode, int64_t timeout, const std::string& message,
                   const std::optional<std::string>& title = std::nullopt);
    void vibrate(int32_t second);
    bool checkInternetConnect();
    /// A one-button native dialog ("OK" when the label is empty); the stand-by box without the service.
    void showModalDialogMessage(const std::string& title, const std::string& message,
                                const std::string& txtBtn = "");

    bool enabled() const { return _inited && _enabled; }

private:
    CorvaCoreMobile();
    bool _inited = false;
    bool _enabled = false;
    static std::unique_ptr<CorvaCoreMobile>& slot();
};

}  // namespace nestora
