/*
 * Builds nestling-goal rules with the record's height uncut, then announces the created level.
 */
#include "game/figures/levels/PinkLevel.h"

#include "game/figures/JsonValue.h"

namespace nestora {

PinkLevel::PinkLevel(const nlohmann::json& record)
    : NestlingRescueLevel(record, JsonValue::intAt(record, "height"), true, true) {
    announceCreated();
}

}  // namespace nestora
