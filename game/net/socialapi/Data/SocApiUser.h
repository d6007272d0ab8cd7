#pragma once
// One user of a social network: the player or a friend.

#include <cstdint>
#include <string>
#include <utility>

#include <nlohmann/json_fwd.hpp>

namespace nestora {

/// A social network's user as the back ends hand it to the game: a plain record whose fields
/// keep the network's own forms (the sex code and the birth date as texts).
struct SocApiUser {
    static inline const std::string FEMALE = "1";
    static inline const std::string MALE = "2";
    static inline const std::string UNKNOWN = "3";

    SocApiUser() = default;
    /// A user known by id, first name and photo address; every other field at its default.
    SocApiUser(std::string networkId, std::string firstName, std::string photoUrl = "")
        : network_id(std::move(networkId)), first_name(std::move(firstName)), photo(std::move(photoUrl)) {}

    std::string network_id = "0";
    /// The id in the game's database; nothing fills it.
    std::string dbID = "0";
    std::string first_name;
    std::string last_name;
    /// Address of the avatar picture; "" for none.
    std::string photo;
    int32_t level = 1;
    std::string email;
    int32_t score = 0;
    /// FEMALE, MALE or UNKNOWN; "" when the network gave nothing.
    std::string sex;
    /// The birth date as the network writes it ("1990-05-01", "01.05.1990", "1990", "01.05").
    std::string bdate;
    std::string country;
    int32_t league = 0;
    /// 1 while the user is online.
    int32_t online = 0;

    /// The four-digit birth year, "9999" when the birth date holds none.
    std::string birthYear() const;
    /// 0 for a man, 1 for a woman, 2 otherwise.
    int32_t gender() const;
    /// Years since the birth year by the calendar year of the local time; -1 without a year.
    int32_t age() const;
    /// The same with the current calendar year given.
    int32_t ageIn(int32_t currentYear) const;

    bool operator==(const SocApiUser&) const = default;
};

/// The record as JSON (every field under its own name), for the log.
void to_json(nlohmann::json& out, const SocApiUser& user);

}  // namespace nestora
