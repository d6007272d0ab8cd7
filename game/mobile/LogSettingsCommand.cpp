/*
 * Finds the in-level settings menu by searching the display tree from the stage and logs its state
 * as one line of JSON, for scripts to check.
 */
#include "game/mobile/LogSettingsCommand.h"

#include <functional>

#include <nlohmann/json.hpp>

#include "game/gui/dialogs/elements/IngameSetup.h"
#include "game/gui/dialogs/elements/SoundSwitches.h"
#include "game/mobile/Config.h"
#include "game/utils/Log.h"
#include "vexel/display/Stage.h"
#include "vexel/headless/ScriptExtensions.h"

namespace nestora {

namespace {
// Searches depth first and returns the first match. A null node gives null, so a stage that does
// not exist yet ends in the same "no menu" message. The pointer is borrowed from the tree and must
// not be kept.
IngameSetup* findMenu(vexel::DisplayNode* node) {
    if (!node) return nullptr;
    if (auto* menu = dynamic_cast<IngameSetup*>(node)) return menu;
    if (auto* group = dynamic_cast<vexel::DisplayGroup*>(node))
        for (const auto& child : group->children())
            if (auto* found = findMenu(child.get())) return found;
    return nullptr;
}
}  // namespace

void LogSettingsCommand::registerCommand() {
    vexel::ScriptExtensions::add("log-settings", {"log-settings", false, logSettings});
}

std::string LogSettingsCommand::logSettings(const std::string&) {
    auto* menu = findMenu(Config::vexelStage.get());
    if (!menu) return "there is no in-level settings menu";
    // "open" is a static flag of the class, while the other values come from the menu that was
    // found.
    const nlohmann::json out{{"open", IngameSetup::isShow},
                             {"zone", menu->freeZone() != nullptr},
                             {"sound", SoundSwitches::frameOf(*menu, "BTN_SOUND")},
                             {"music", SoundSwitches::frameOf(*menu, "BTN_MUSIC")}};
    Log::add("[settings]", out.dump());
    return {};
}

}  // namespace nestora
