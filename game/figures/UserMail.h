#pragma once
// Requests between the player and friends.

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace nestora {

/// Incoming and outgoing mail records ({user_id, to_user_id, request_id, value, status,
/// request_data, time_add}) and the friends who opened the current location for the player.
class UserMail {
public:
    UserMail() = delete;
    static void setInMail(const nlohmann::json& list);
    static void setOutMail(const nlohmann::json& list);
    static void clearMail() { in_ = nlohmann::json::array(); }
    static void setUnlockersFriends(const nlohmann::json& ids);
    static void addOutMail(const std::string& toUserId, int32_t requestId, const std::string& value,
                           int32_t status, const std::string& requestData);
    static bool checkSendMessageOpenLoc(const std::string& friendId);
    static const nlohmann::json& getInMail() { return in_; }
    static const nlohmann::json& getOutMail() { return out_; }
    static const nlohmann::json& getUnlockersFriends() { return unlockers_; }
    /// Takes the first `count` ids out of the friends who unlocked the location.
    static std::vector<std::string> takeUnlockersFriends(size_t count);
    static nlohmann::json getMail();
    static bool hasMail() { return !in_.empty(); }
    static bool isThereUnlockMessage();
    static void delMail(size_t index);
    /// Drops the first incoming record equal to `record` (nothing when none is).
    static void delMailRecord(const nlohmann::json& record);
    static void delCurrentMailOpenLocation();
    static void resetForTests();

private:
    static inline nlohmann::json in_ = nlohmann::json::array();
    static inline nlohmann::json out_ = nlohmann::json::array();
    static inline nlohmann::json unlockers_ = nlohmann::json::array();
};

}  // namespace nestora
