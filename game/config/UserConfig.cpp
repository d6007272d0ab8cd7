/*
 * Copies the server's daily record into the static day and visit flag, and registers the reset
 * that puts both back between tests.
 */
#include "game/config/UserConfig.h"

#include <stdexcept>

#include "game/figures/JsonValue.h"

#include "vexel/runtime/TestReset.h"

namespace nestora {

void UserConfig::webUpdate(const nlohmann::json& stats) {
    // Throws before either field changes, so a bad record leaves the old state.
    if (!stats.is_object()) throw std::runtime_error("the daily record is not a record");
    setDay(JsonValue::intAt(stats, "day"));
    visit = stats.contains("visit") && JsonValue::truthy(stats["visit"]);
}

bool UserConfig::visit = false;

int32_t UserConfig::day_ = 0;

namespace {
const vexel::TestReset resetsUserConfig{vexel::ResetStage::Services, &UserConfig::resetForTests};
}  // namespace

}  // namespace nestora
