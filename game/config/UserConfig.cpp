#include "game/config/UserConfig.h"

#include <stdexcept>

#include "game/figures/JsonValue.h"

namespace nestora {

void UserConfig::webUpdate(const nlohmann::json& stats) {
    if (!stats.is_object()) throw std::runtime_error("the daily record is not a record");
    setDay(JsonValue::intAt(stats, "day"));
    visit = stats.contains("visit") && JsonValue::truthy(stats["visit"]);
}

}  // namespace nestora
