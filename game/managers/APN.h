#pragma once
// Push registration, the push-token upload and local reminders.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "game/managers/IPushService.h"

namespace nestora {

/// Registers the device for push messages once the game screen is built, uploads each token
/// with the player's social data to the mob server's token page, signed with the player's login
/// key (a token before any key waits for the login), and schedules local reminders.
/// On a platform without a push service (this desktop) it registers nothing.
class APN final {
public:
    APN() = delete;
    static constexpr int WAIT_MS = 3000;
    /// The sender id of the game's Android push messages (a build setting).
    static inline const std::string SENDER_ID = "100000000000";
    /// The push token the desktop build registers in place of a platform's (it has none).
    static inline const std::string WEB_PUSH_TOKEN = "nopushtoken";

    /// The platform's push service; none on the desktop.
    static std::shared_ptr<IPushService>& service();
    /// The last token handed to sendPushToken in this run.
    static std::optional<std::string> curToken;

    /// Registers; `onDone` runs once the registration need no longer be waited for.
    static void subscribe(std::function<void()> onDone = nullptr);
    /// Records the token, ends the wait and uploads the token with the player's social data.
    /// The token page keeps only tokens signed with the player's login key: without one, a
    /// token is held back until `sendHeldToken`.
    static void sendPushToken(const std::optional<std::string>& token);
    /// Uploads the token held back for want of a key, once a login has handed one out.
    static void sendHeldToken();
    /// After a social login: uploads the run's last token, so that the token page learns the
    /// network player. The desktop build, which no platform hands a token, uploads its placeholder.
    static void sendTokenAfterLogin();
    /// A local notification with the text, `seconds` from now (iOS and Android only).
    static void sendLocalPush(const std::string& text, int64_t seconds);

    /// The query fields of an upload (absent values are empty), with `sig` when the player
    /// has a login key.
    static nlohmann::ordered_json uploadFields(const std::optional<std::string>& token);
    /// UTC minus local time, in minutes.
    static int32_t timeZoneOffsetMinutes();
    static void resetForTests();

private:
    static void finishWait();
    static void upload(const std::optional<std::string>& token);
};

}  // namespace nestora
