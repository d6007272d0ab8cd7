#include "server/game/CommandLimits.h"

namespace nestora::server {

bool CommandLimits::allow(const std::string& key, int limit, std::int64_t now) {
    if (!limiter_.allow(key, limit, now)) return false;
    counted_.emplace_back(key, now);
    return true;
}

void CommandLimits::giveBack() {
    for (const auto& [key, now] : counted_) limiter_.giveBack(key, now);
    counted_.clear();
}

}  // namespace nestora::server
