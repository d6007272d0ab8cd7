#pragma once
// The game-server client: the command envelope, the wire codec's entry points, the protocol's
// event hub and the common end of a failed exchange.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "game/events/EventHub.h"

namespace nestora {

/// Static client of the game server. Command methods build their fields and hand them to
/// sendCommand, which adds the identity, signs, encodes and queues them; replies come back
/// through the callback as decoded text. Everything runs on the game thread.
class Connection final {
public:
    Connection() = delete;

    /// A server callback: the decoded reply, "error" after a time-out, or the decoded body of
    /// a failed request after its last try.
    using ReplyCallback = std::function<void(const std::string&)>;

    /// The protocol's event hub ("auth_ok", "loginOk", "update_user", "GAME_STARTED",
    /// "TOP_BY_LEVEL", and the transport's "levelLoadError").
    static EventHub& GLOBAL_DISPATCHER();

    /// The name of the command sent last (read by the connection-error handler).
    static inline std::string _lastCommand;

    /// Sends one game-server command. Offline it does nothing at all (no request, no callback,
    /// the record left as it was). Otherwise the record gets its request id (queued commands),
    /// then the envelope fields and the signature, is logged, encoded and handed to the
    /// transport; the callback runs later, once per reply.
    static void sendCommand(const std::string& act, ReplyCallback callback = {},
                            nlohmann::json fields = nlohmann::json::object());

    /// The signature of the record as it stands, under the social layer's signing key.
    static std::string calcRequestSig(const nlohmann::json& fields);
    /// Free text made safe for the 8-bit wire codec.
    static std::string encodeMessage(std::string_view text);
    /// Text the server returns URL-encoded, back to UTF-8.
    static std::string decodeMessage(std::string_view text);

    // ---- Replies -------------------------------------------------------------------------

    /// The one reader of game-server replies: "error", "null" or an empty text takes the
    /// connection error path and gives null; text that is no JSON is logged and gives the empty
    /// record; otherwise each key of the record updates its owning store (a key that fails is
    /// logged and skipped, the others still apply), and the record is returned as the keys
    /// left it.
    static nlohmann::json parseResponse(const std::string& text);

    /// The common end of a failed exchange: logs, removes the connecting overlay and answers a
    /// pending progress check with true when "check_synch" was the last command.
    static void connectError(const std::string& text = "");
    /// The pending progress check: called at most once, then cleared.
    static inline std::function<void(bool)> _callbackSoc;

    // ---- Authentication and local progress ----------------------------------------------

    /// 1 when the last local-progress record built for the game server moved the device's
    /// progress to the social network, else 0.
    static inline int32_t _isMigration = 0;

    /// The start after a login: the offline start while offline, else "auth" to the game server.
    static void auth();
    /// The offline start: prices, a new player, then catalogues, amulets, boosters, the
    /// regeneration time, the player record, the reserved life and the won levels, in this
    /// order (a failure among them is logged and ends that block), then the idle-days rule
    /// and the two show flags; then the mob server is asked, and its answer ends the start
    /// with "auth_ok". The callback runs before "auth_ok", however soon the mob server answers.
    static void connectLocal(std::function<void()> callback = {});
    /// The online start: catalogues and prices, then "auth" with the identity and, on mobile,
    /// the local progress. A reply that is a record ends in "auth_ok" and "loginOk"; a failed
    /// one ("error", nothing, no record) is no login: the start goes on offline with the local
    /// progress and ends in "auth_ok" alone.
    static void connectNetwork();
    /// On mobile: the saga map shown afresh (when it exists) and the preloader let go.
    static void preLoaderFinish();
    /// Reloads boosters, then amulets, from the local stores.
    static void loadAllLocalProgress();
    /// Writes won levels, boosters, amulets and the player record, then announces "saveProgress".
    static void saveAllLocalProgress();
    /// The local progress as the servers receive it.
    static nlohmann::json collectUserData();
    /// The check before a level that the device's progress matches the server's. The callback
    /// gets false when the server's progress differs (and was taken), true otherwise; it is
    /// called at most once: at once without internet or while offline, else when any reply
    /// or failure of "check_synch" comes back, unless a newer check has replaced it.
    static void sendCheckProgressSoc(std::function<void(bool)> callback);

    /// Tells the server of one used booster; dropped until the reply dispatch exists.
    static void decreaseCountBooster(const std::string& boosterId, std::function<void()> callback = nullptr);

    /// Whether a command of this name goes through the resend queue (and so carries a
    /// request id): every one but the message poll and the progress check.
    static bool isQueuedCommand(std::string_view act);

    /// Replaces the server-corrected time (Timestamp::time) in the envelope, for tests.
    static inline std::function<uint32_t()> serverTime;

    /// Forgets the hub, the last command, the pending check, the migration mark and the time
    /// source, for tests.
    static void resetForTests();

private:
    // Replies.
    /// Both passes over the keys of a reply record.
    static void readReply(nlohmann::json& record);
    /// True only for the server's error "no_life", after opening the no-lives dialog.
    static bool hasError(const nlohmann::json& value);

    // Authentication.
    static void startOffline(std::function<void()> callback, bool restoreOnline);
    static nlohmann::json getLocalProgress();
    static void onAuthCommandCallBack(const std::string& text);
    static void onCheckSynchReply(uint64_t check, const std::string& text);
    static void answerProgressCheck(bool sameProgress);
    static inline uint64_t pendingCheck_ = 0;
};

}  // namespace nestora
