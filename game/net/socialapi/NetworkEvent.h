#pragma once
// Event types of the network and server layers.

#include <string>

namespace nestora {

/// Names of the events of the server-address list, the server clients and the social layer.
/// Payloads travel as the event's data (the platform payload); the social layer adds the rest
/// of its names.
class NetworkEvent final {
public:
    NetworkEvent() = delete;

    // Social hub (KroSocApi::GLOBAL_DISPATCHER).
    static inline const std::string API_READY = "api_ready";
    static inline const std::string INIT_OK = "init_ok";
    static inline const std::string START_TRANSMISSION = "startTransmision";
    static inline const std::string STOP_TRANSMISSION = "stopTransmision";
    static inline const std::string FAIL_API_CONNECT = "fail_api_connect";
    static inline const std::string LOGOUT = "LOG_OUT";
    static inline const std::string STATUS_CONNECT = "status_connect";

    // Server hub (Connection::GLOBAL_DISPATCHER).
    static inline const std::string AUTH_OK = "auth_ok";
    static inline const std::string LOGIN_OK = "loginOk";
    static inline const std::string UPDATE_USER = "update_user";
    static inline const std::string GAME_STARTED = "GAME_STARTED";
    static inline const std::string TOP_BY_LEVEL = "TOP_BY_LEVEL";

    // The application's native bus (GlobalEventDispatcher).
    static inline const std::string URL_MANAGER_FINISHED = "urlManagerFinished";
};

}  // namespace nestora
