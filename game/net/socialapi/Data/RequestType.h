#pragma once
// What kind of request goes to a friend.

#include <cstdint>

namespace nestora {

/// The codes of a friend request, sent as `request_id` by "request" and "accept_gift".
class RequestType final {
public:
    RequestType() = delete;

    static constexpr int32_t ASK_OPEN_LOCATION = 1;
    static constexpr int32_t INVITE_FRIENDS = 2;
    static constexpr int32_t SEND_LIFE = 3;
    static constexpr int32_t ASK_LIFE = 4;
    static constexpr int32_t MESSAGE = 5;
    static constexpr int32_t HELLP_MONEY = 6;
    static constexpr int32_t THANKS = 7;
};

}  // namespace nestora
