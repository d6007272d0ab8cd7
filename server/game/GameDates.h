#pragma once
// Calendar texts of server times: the game's days are UTC days.

#include <cstdint>
#include <string>

namespace nestora::server {

/// "YYYY-MM-DD" of the UTC day that holds the time (seconds since 1970).
std::string utcDate(std::int64_t seconds);
/// "YYYY-MM-DD HH:MM:SS" in UTC.
std::string utcDateTime(std::int64_t seconds);

}  // namespace nestora::server
