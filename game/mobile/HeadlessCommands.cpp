#include "game/mobile/HeadlessCommands.h"

#include <memory>
#include <string>

#include "game/gameplay/PlayWindow.h"
#include "game/gui/DisplayManager.h"
#include "game/gui/utils/DialogData.h"
#include "vexel/headless/ScriptExtensions.h"

namespace nestora {

namespace {

std::string openDialogCommand(const std::string& key) {
    if (!DisplayManager::exists()) return "the dialog manager is not up yet";
    DisplayManager::openDialog(key, std::make_shared<DialogData>());
    return {};
}

}  // namespace

std::string endLevelCommand(const std::string& outcome) {
    if (outcome != "won" && outcome != "lost") return "the outcome is won or lost, not \"" + outcome + "\"";
    if (!DisplayManager::exists()) return "the dialog manager is not up yet";
    const auto& level = DisplayManager::getInstance().playWindow;
    if (!level) return "no level is being played";
    if (level->record() || level->tornDown()) return "the level has ended already";
    const bool won = outcome == "won";
    level->finishLevel(won, won ? 100 : 0, won ? 1 : 0);
    return {};
}

void registerHeadlessCommands() {
    vexel::ScriptExtensions::add("open-dialog", {"open-dialog KEY", true, openDialogCommand});
    vexel::ScriptExtensions::add("end-level", {"end-level won|lost", true, endLevelCommand});
}

}  // namespace nestora
