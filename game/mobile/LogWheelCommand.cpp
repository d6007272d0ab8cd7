/*
 * Reports the wheel's state as one line of JSON in the log when the headless command runs. The
 * controller supplies the configuration values, the sector list and the prize, and the disc last
 * shown supplies the angles and whether it has stopped. Success returns an empty string, while a
 * missing configuration returns a message and logs nothing.
 */
#include "game/mobile/LogWheelCommand.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "game/utils/Log.h"
#include "game/wheel/RingSborka.h"
#include "game/wheel/WheelController.h"
#include "vexel/headless/ScriptExtensions.h"

namespace nestora {

namespace {
// A missing key becomes null instead of throwing, but the record itself must be a JSON object.
nlohmann::ordered_json kindOf(const nlohmann::json& record) {
    return {{"type", record.value("type", nlohmann::json())}, {"add", record.value("add", nlohmann::json())}};
}

// fmod keeps the sign of its input, so negative remainders get a full turn added: 450 gives 90,
// and -90 gives 270.
double degrees0To360(double d) {
    d = std::fmod(d, 360.0);
    return d < 0 ? d + 360 : d;
}
}  // namespace

void LogWheelCommand::registerCommand() {
    vexel::ScriptExtensions::add("log-wheel", {"log-wheel", false, logWheel});
}

std::string LogWheelCommand::logWheel(const std::string&) {
    auto& wheel = WheelController::getInstance();
    if (!wheel.hasConfiguration()) return "log-wheel: no wheel configuration has arrived";
    nlohmann::ordered_json out;
    out["free"] = wheel.free;
    out["money"] = wheel.money;
    out["winTarget"] = wheel.winTarget;
    if (const nlohmann::json* list = wheel.wheelGame()) {
        out["sectors"] = nlohmann::ordered_json::array();
        for (const auto& sector : *list) out["sectors"].push_back(kindOf(sector));
    } else {
        out["sectors"] = nullptr;
    }
    out["prize"] = wheel.objecWin.is_object() ? kindOf(wheel.objecWin) : nlohmann::ordered_json();
    if (const auto& disc = RingSborka::lastShown()) {
        out["rotation"] = degrees0To360(disc->rotation);
        out["target"] =
            disc->target ? nlohmann::ordered_json(degrees0To360(*disc->target)) : nlohmann::ordered_json();
        out["stopped"] = disc->stopped;
    } else {
        out["rotation"] = nullptr;
        out["target"] = nullptr;
        out["stopped"] = nullptr;
    }
    // The replace handler substitutes invalid UTF-8, where the default would throw out of the
    // command.
    Log::add("[wheel] " + out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    return {};
}

}  // namespace nestora
