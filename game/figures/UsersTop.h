#pragma once
// The top players with their stars.

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace nestora {

/// Top records {user_id, star_num} as the server sends them.
class UsersTop {
public:
    UsersTop() = delete;
    static void setList(const nlohmann::json& list) {
        list_ = list.is_array() ? list : nlohmann::json::array();
    }
    static std::vector<std::string> getIdPlayers();
    /// "star_num" of the first record whose id reads as that integer, else -1.
    static int32_t getNumStartById(int32_t id);
    static void resetForTests() { list_ = nlohmann::json::array(); }

private:
    static nlohmann::json list_;
};

}  // namespace nestora
