#include "game/wheel/WheelController.h"

#include <stdexcept>

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/figures/JsonValue.h"

#include "vexel/runtime/TestReset.h"

namespace nestora {

std::unique_ptr<WheelController>& WheelController::slot() {
    static std::unique_ptr<WheelController> controller;
    return controller;
}

WheelController& WheelController::getInstance() {
    auto& c = slot();
    if (!c) c.reset(new WheelController());
    return *c;
}

void WheelController::resetForTests() {
    slot().reset();
}

void WheelController::setData(const nlohmann::json& config) {
    if (!config.is_object()) throw std::runtime_error("the wheel configuration is not a record");
    configWheel = config;
}

void WheelController::setConfig(const nlohmann::json& records, const nlohmann::json& today) {
    if (!records.is_array()) throw std::runtime_error("the spin records are not a list");
    int32_t spins = 0;
    for (const auto& r : records)
        if (r.is_object()) spins += JsonValue::intAt(r, "user_wheel");
    cout_user_wheel = spins;
    for (const auto& r : records) {
        if (!r.is_object() || !r.contains("last_date") || !JsonValue::sameValue(r["last_date"], today))
            continue;
        money = true;
        free = false;
        VexelGlobalEventDispatcher::instance().dispatchEventWith(
            EngineEvents::CHANGE_MOVE_TYPE, false, vexel::Payload(nlohmann::json{{"free", false}}));
    }
}

namespace {
const vexel::TestReset resetsWheelController{vexel::ResetStage::Services, &WheelController::resetForTests};
}  // namespace

}  // namespace nestora
