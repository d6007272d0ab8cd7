#include "server/game/LocalProgress.h"

#include <set>
#include <utility>

#include "server/game/JsonValues.h"

namespace nestora::server {

std::size_t distinctWonLevels(const nlohmann::json& progress) {
    if (!progress.is_object()) return 0;
    auto list = progress.find("l");
    if (list == progress.end() || !list->is_array()) return 0;
    std::set<std::pair<std::int64_t, std::int64_t>> won;
    for (const auto& record : *list) {
        if (!record.is_object()) continue;
        const auto loc = optionalInt(record.value("loc", nlohmann::json()));
        const auto level = optionalInt(record.value("level", nlohmann::json()));
        if (loc && level) won.emplace(*loc, *level);
    }
    return won.size();
}

}  // namespace nestora::server
