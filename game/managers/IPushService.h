#pragma once
// The platform's push service, as the push registration reaches it.

#include <cstdint>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace nestora {

/// What the registration hears from the platform; each may arrive in any later frame.
struct PushHandlers {
    std::function<void(const std::string& token)> onToken;
    std::function<void()> onRefused;
    /// An incoming notification (iOS) or a start from one (Android): its fields.
    std::function<void(const nlohmann::json& fields)> onNotification;
    /// A status report of the iOS service: level and code.
    std::function<void(const std::string& level, const std::string& code)> onStatus;
};

/// The push extension of Android and the remote-notification service of iOS behind one face.
class IPushService {
public:
    virtual ~IPushService() = default;
    /// The notification styles the service supports (alert, badge, sound); 0 means none.
    virtual int32_t supportedStyles() const = 0;
    virtual void setHandlers(PushHandlers handlers) = 0;
    /// Android: registers with the sender id, the application not in the foreground.
    virtual void registerWithSender(const std::string& senderId) = 0;
    /// iOS: subscribes with the styles alert, badge and sound.
    virtual void subscribeStyles() = 0;
    /// Schedules a local notification at a Unix time in seconds.
    virtual void scheduleLocal(const std::string& text, int64_t fireAtSeconds, const std::string& title) = 0;
};

}  // namespace nestora
