#pragma once
// Which request was already sent to which friend.

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace nestora {

/// Lock records {friend_id, value}: a request type already sent to a friend, not offered again.
class FriendsLock {
public:
    FriendsLock() = delete;
    static void setList(const nlohmann::json& list);
    static void addToLock(const std::string& friendId, int32_t requestType);
    /// Ids and types compare by value ("7" matches 7).
    static bool isLock(const std::string& friendId, int32_t requestType);
    static const nlohmann::json& list() { return list_; }
    static void resetForTests() { list_ = nlohmann::json::array(); }

private:
    static nlohmann::json list_;
};

}  // namespace nestora
