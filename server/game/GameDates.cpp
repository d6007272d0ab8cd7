/*
 * Turns seconds since 1970 into UTC text through one shared helper; 0 gives "1970-01-01" or
 * "1970-01-01 00:00:00".
 */
#include "server/game/GameDates.h"

#include <ctime>

namespace nestora::server {

namespace {
std::string format(std::int64_t seconds, const char* pattern) {
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    // Fills the local `tm`, so concurrent calls share no buffer.
    gmtime_r(&t, &tm);
    char text[32];
    std::strftime(text, sizeof text, pattern, &tm);
    return text;
}
}  // namespace

std::string utcDate(std::int64_t seconds) {
    return format(seconds, "%Y-%m-%d");
}
std::string utcDateTime(std::int64_t seconds) {
    return format(seconds, "%Y-%m-%d %H:%M:%S");
}

}  // namespace nestora::server
