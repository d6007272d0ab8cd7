#pragma once
// The steps of the start-up funnel, sent as bare collector events.

#include <optional>
#include <string>

namespace nestora {

class KontagentApi;

/// Names the start-up funnel's steps and sends each as an "evt" carrying only the analytics
/// user id and the name. Shares the message builder's collector client.
class CustomEventsController {
public:
    static inline const std::string START_LOAD_MAIN_SWF = "START_LOAD_MAIN_SWF";
    static inline const std::string LOAD_MAIN_SWF_COMPLETE = "LOAD_MAIN_SWF_COMPLETE";
    static inline const std::string START_INITIALIZE = "START_INITIALIZE";
    static inline const std::string INIT_API_COMPLETE = "INIT_API_COMPLETE";
    static inline const std::string GET_USERS_INFO_COMPLETE = "GET_USERS_INFO_COMPLETE";
    static inline const std::string GET_GAME_FRIENDS_INFO_COMPLETE = "GET_GAME_FRIENDS_INFO_COMPLETE";
    static inline const std::string GET_FRIENDS_INFO_COMPLETE = "GET_FRIENDS_INFO_COMPLETE";
    static inline const std::string GET_LAND_DATA_COMPLETE = "GET_LAND_DATA_COMPLETE";
    static inline const std::string INIT_GAME_DATA_COMPLETE = "INIT_GAME_DATA_COMPLETE";
    static inline const std::string SEND_INVITE_FROM_WELCOME_GIFT_WINDOW =
        "SEND_INVITE_FROM_WELCOME_GIFT_WINDOW";
    static inline const std::string SEND_INVITE_FROM_SELECT_FRIENDS_WINDOW =
        "SEND_INVITE_FROM_SELECT_FRIENDS_WINDOW";
    static inline const std::string SEND_REQUEST_FOR_HELP_FROM_SELECT_FRIENDS_WINDOW =
        "SEND_REQUEST_FOR_HELP_FROM_SELECT_FRIENDS_WINDOW";
    static inline const std::string SHOW_INVITE_WINDOW_FROM_END_GAME_WINDOW =
        "SHOW_INVITE_WINDOW_FROM_END_GAME_WINDOW";

    /// The client must outlive the controller (both belong to the message builder).
    explicit CustomEventsController(KontagentApi& api) : api_(api) {}

    void setUserId(const std::string& userId) { userId_ = userId; }
    void startLoadingMainSwf(const std::string& userId);
    void loadMainSwfComplete();
    void startInitialize();
    void trackEvent(const std::string& eventName);

private:
    KontagentApi& api_;
    std::optional<std::string> userId_;
};

}  // namespace nestora
