/*
 * Reads the network's text forms of a user's birth date and sex as numbers, and writes the record
 * out as JSON. An age is found by passing the local calendar year to ageIn(), which parses what
 * birthYear() picks out of the date; the text "9999" stands for a missing year between the two and
 * becomes -1 for the caller.
 */
#include "game/net/socialapi/Data/SocApiUser.h"

#include <charconv>
#include <ctime>
#include <vector>

#include <nlohmann/json.hpp>

namespace nestora {

namespace {

// Empty pieces are kept, so the result has at least one part: "01.05" gives two and "" gives one
// empty part.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    for (auto at = text.find(separator); at != std::string::npos; at = text.find(separator, start)) {
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

int32_t localYear() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_year + 1900;
}

}  // namespace

std::string SocApiUser::birthYear() const {
    static const std::string none = "9999";
    if (bdate.empty()) return none;
    // Only lengths are tested here: "1990-05-01" yields its first part, "01.05.1990" its last, and
    // "01.05" falls through to none. Letters are caught later, in ageIn().
    if (const auto parts = split(bdate, '-'); parts.size() == 3 && parts[0].size() == 4) return parts[0];
    if (const auto parts = split(bdate, '.'); parts.size() == 3 && parts[2].size() == 4) return parts[2];
    if (bdate.size() == 4) return bdate;
    return none;
}

int32_t SocApiUser::gender() const {
    if (sex == MALE) return 0;
    if (sex == FEMALE) return 1;
    return 2;
}

int32_t SocApiUser::age() const {
    return ageIn(localYear());
}

int32_t SocApiUser::ageIn(int32_t currentYear) const {
    const std::string year = birthYear();
    int32_t born = 0;
    const auto [end, error] = std::from_chars(year.data(), year.data() + year.size(), born);
    // A year that is no number counts as none, like the missing one.
    if (error != std::errc() || end != year.data() + year.size() || born >= 9999 || born <= 0) return -1;
    const int32_t years = currentYear - born;
    // With 2024 given, 1990 yields 34, while 2024 itself or a later year yields -1, never 0.
    return years > 0 ? years : -1;
}

void to_json(nlohmann::json& out, const SocApiUser& user) {
    out = {{"network_id", user.network_id}, {"dbID", user.dbID},       {"first_name", user.first_name},
           {"last_name", user.last_name},   {"photo", user.photo},     {"level", user.level},
           {"email", user.email},           {"score", user.score},     {"sex", user.sex},
           {"bdate", user.bdate},           {"country", user.country}, {"league", user.league},
           {"online", user.online}};
}

}  // namespace nestora
