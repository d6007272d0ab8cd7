#pragma once
// What a request to a friend carries.

#include <string>

namespace nestora {

/// The text codes of what a request or a mail message carries, sent as `value`.
class GiftType final {
public:
    GiftType() = delete;

    static inline const std::string HELP = "help";
    static inline const std::string LIFE = "life";
    static inline const std::string MONEY = "money";
    static inline const std::string EPISODE = "episode";
    static inline const std::string REQUEST_HELP_LIFE = "request_help_life";
    static inline const std::string GIFT_INVITE_FRIEND = "gift_invite_friend";
    static inline const std::string NEW_FRIEND_OPEN_LOC = "new_friend_open_loc";
    static inline const std::string DAILY_INVITE = "daily_invite";
    static inline const std::string THANKS = "thnx";
    static inline const std::string BOOSTER = "booster";
};

}  // namespace nestora
