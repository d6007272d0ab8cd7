#pragma once
// One entry of a ribbon of results on a level.

#include <cstdint>
#include <optional>
#include <string>

namespace nestora {

/// The player's or a friend's result on a level as a ribbon icon shows it: `type` picks the
/// icon's look and `heard` locks the send-life heart.
class TopUserInfo {
public:
    static inline const std::string TYPE_FRIED = "fried";    // a friend with a result
    static inline const std::string TYPE_USER = "user";      // the player
    static inline const std::string TYPE_INVATE = "invate";  // any other entry (a score below 1)
    static inline const std::string TYPE_EMPTY = "empty";
    static constexpr int32_t EMPTY_NUMBER = -10;
    static constexpr int32_t NOMBER_INVATE = -1;

    int32_t score = 0;
    std::string name;
    std::string id;
    std::string photo;
    bool heard = true;
    int32_t nomber = 0;
    std::optional<std::string> type;

    /// Stores the five values, then sets `type` and `heard` from them.
    void setData(int32_t score, const std::string& name, const std::string& id, const std::string& photo,
                 int32_t place);
};

}  // namespace nestora
