#pragma once
// Events of the network and server layers: the catalogue of their names and the event itself.

#include <string>
#include <utility>

#include "game/events/GameEvent.h"

namespace nestora {

/// An event of the social layer, the server clients or the address list: its type from the
/// catalogue below, a payload (`param`, none by default) and the two flags of any event. It is
/// sent through the hubs as a GameEvent, so listeners read the payload as the event's data.
class NetworkEvent final : public GameEvent {
public:
    explicit NetworkEvent(std::string type, vexel::Payload param = {}, bool bubbles = false,
                          bool cancelable = false)
        : GameEvent(std::move(type), bubbles, std::move(param)), cancelable(cancelable) {}

    bool cancelable = false;

    /// The payload (its data is null when the event carries none).
    const vexel::Payload& param() const { return data; }
    /// A new event with the same type, payload and flags.
    NetworkEvent clone() const { return NetworkEvent(type, data, bubbles, cancelable); }
    /// The log form: [NetworkEvent type="..." bubbles=false cancelable=false eventPhase=2].
    std::string toString() const;

    // Social hub (KroSocApi::GLOBAL_DISPATCHER).
    /// A back end is logged in and answers (the offline one 300 ms after its start).
    static inline const std::string API_READY = "api_ready";
    static inline const std::string FRIENDS_APP_LIST_LOADED = "friends_app_list_loaded";
    static inline const std::string FRIENDS_LIST_LOADED = "friends_list_loaded";
    /// The facade has loaded the player and the friends.
    static inline const std::string INIT_OK = "init_ok";
    static inline const std::string START_TRANSMISSION = "startTransmision";
    /// Payload: the close reason ("clickBtnClose" when the player closed the login web view).
    static inline const std::string STOP_TRANSMISSION = "stopTransmision";
    /// Payload: the failed method's name, or none.
    static inline const std::string FAIL_API_CONNECT = "fail_api_connect";
    static inline const std::string LOGOUT = "LOG_OUT";
    static inline const std::string STATUS_CONNECT = "status_connect";
    static inline const std::string REFRESH_MONEY = "refresh_money";

    // On a back end itself, repeated by MobileSocialApiFactory::GLOBAL_DISPATCHER.
    /// Payload: "login" or "logout".
    static inline const std::string LOGIN = "login_logout";

    // Server hub (Connection::GLOBAL_DISPATCHER).
    static inline const std::string AUTH_OK = "auth_ok";
    static inline const std::string LOGIN_OK = "loginOk";
    static inline const std::string UPDATE_USER = "update_user";
    static inline const std::string GAME_STARTED = "GAME_STARTED";
    static inline const std::string TOP_BY_LEVEL = "TOP_BY_LEVEL";

    // The application's native bus (GlobalEventDispatcher).
    static inline const std::string URL_MANAGER_FINISHED = "urlManagerFinished";

    // Defined and never sent.
    static inline const std::string LANG_READY = "LANG_READY";
    static inline const std::string RESPONT_DAYLI_BONUS = "get_dayli_bonus";
    static inline const std::string STARTED_NET_CKECKING = "started_net_ckecking";
    static inline const std::string NET_CHECKED = "net_checked";
};

}  // namespace nestora
