#pragma once
// The headless command `start-dialog N [FILE]`: the start dialog as a tap on a road point opens it.

#include <string>

namespace vexel {
class ScriptHost;
}

namespace nestora {

/// Opens the start dialog of map level N the way a tap on its road point does (the road
/// point's sound, then `DisplayManager::showMenuStart`, which checks the progress first) and
/// returns once the dialog stands at "pause". FILE, a level-data JSON, stands in for N's data
/// from then on, as with `play-level`. Fails before the game is up, while a level is played,
/// and when no dialog opens within 30 s (the progress check rebuilt the map instead).
class StartDialogCommand final {
public:
    StartDialogCommand() = delete;
    static void registerCommand();
    static std::string startDialog(const std::string& arguments, vexel::ScriptHost& host);
};

}  // namespace nestora
