#pragma once
// One booster the player owns.

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace nestora {

/// An owned booster: its catalogue id, the player it was made for, the count, and whether the
/// one-time gift for reaching its unlock level was given.
class UserBooster {
public:
    UserBooster() = default;
    UserBooster(std::string boosterId, std::string userId)
        : booster_id(std::move(boosterId)), user_id(std::move(userId)) {}
    /// Made from the stored form {"booster_id", "user_id", "count", "hasFree"}.
    explicit UserBooster(const nlohmann::json& stored);

    std::string booster_id;
    std::string user_id;
    int32_t count = 0;
    bool hasFree = false;

    /// The stored form.
    nlohmann::json getDynamicObjectData() const;
};

}  // namespace nestora
