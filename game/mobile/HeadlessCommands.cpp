#include "game/mobile/HeadlessCommands.h"

#include <memory>
#include <string>

#include "game/gui/DisplayManager.h"
#include "game/gui/utils/DialogData.h"
#include "vexel/headless/ScriptExtensions.h"

namespace nestora {

void registerHeadlessCommands() {
    vexel::ScriptExtensions::add("open-dialog", {"open-dialog KEY", true, [](const std::string& key) -> std::string {
                                                     if (!DisplayManager::exists())
                                                         return "the dialog manager is not up yet";
                                                     DisplayManager::openDialog(key, std::make_shared<DialogData>());
                                                     return {};
                                                 }});
}

}  // namespace nestora
