/*
 * Opens the start dialog of a map level from a headless script and returns once the dialog stands
 * still. The command checks that the game is up and no level is being played, turns the map level
 * into a location and a level within it, and can put a level record from a file in place first. It
 * then drives the host frame by frame until the dialog is ready or the limit runs out. An empty
 * string means success; otherwise the reason is returned.
 */
#include "game/mobile/StartDialogCommand.h"

#include <sstream>

#include "game/config/SoundNames.h"
#include "game/figures/JsonValue.h"
#include "game/figures/Userlevels.h"
#include "game/figures/levels/LevelInfo.h"
#include "game/gui/DisplayManager.h"
#include "game/gui/ScreenSources.h"
#include "game/gui/dialogs/MenuStart.h"
#include "game/mobile/Config.h"
#include "game/mobile/FieldFixture.h"
#include "game/mobile/LevelCommands.h"
#include "vexel/headless/ScriptExtensions.h"
#include "vexel/headless/ScriptHost.h"

namespace nestora {

namespace {

// 900 frames, which the message at the end gives as 30 s, counting 30 frames a second.
constexpr int64_t OPEN_LIMIT_FRAMES = 30 * 30;

// Gives the first MenuStart among the added dialogs, or null if there is none.
std::shared_ptr<MenuStart> openStartDialog() {
    for (const auto& e : DisplayManager::addedDIalogs())
        if (auto start = std::dynamic_pointer_cast<MenuStart>(e.window)) return start;
    return nullptr;
}

// Being in the list is not enough: the dialog must be in its SHOW state, with its set-up done and
// nothing playing.
bool atPause(const MenuStart& start) {
    return start.typeShow == BaseConstructor::SHOW && start.setupDone() && !start.isPlaying();
}

}  // namespace

void StartDialogCommand::registerCommand() {
    vexel::ScriptExtensions::add("start-dialog", {"start-dialog N [FILE]", true, nullptr, startDialog});
}

std::string StartDialogCommand::startDialog(const std::string& arguments, vexel::ScriptHost& host) {
    std::istringstream in(arguments);
    std::string which, file;
    in >> which >> file;
    if (!(in >> std::ws).eof()) return "too many arguments";
    if (!DisplayManager::exists() || !Config::iam) return "the game is not up yet";
    if (auto why = LevelCommands::withdrawLevelOfTheGame(host); !why.empty()) return why;
    if (Config::isIngame) return "a level is being played";
    // The fallback of 0 lies below the first level, so it is refused by the range test.
    const int32_t mapLevel = JsonValue::toInt(nlohmann::json(which), 0);
    // Widened to 64 bits before multiplying, so the product cannot overflow 32 bits.
    const int64_t levels = int64_t{Config::LEVELS_IN_ONE_LOCATION} * Config::MAX_NUM_LOCATION();
    if (mapLevel < 1 || mapLevel > levels) return "the level is 1 to " + std::to_string(levels);
    // Both numbers count from 1, hence the shift down before dividing and up after. If a location
    // held 10 levels, map level 10 would be location 1, level 10, and map level 11 location 2,
    // level 1.
    const int32_t location = (mapLevel - 1) / Config::LEVELS_IN_ONE_LOCATION + 1;
    const int32_t level = (mapLevel - 1) % Config::LEVELS_IN_ONE_LOCATION + 1;
    if (!file.empty()) {
        nlohmann::json record;
        if (auto why = FieldFixture::readLevelFile(file, record); !why.empty()) return why;
        if (!LevelInfo::hasKnownType(record))
            return "the level file " + file + " has no level type of the game";
        // Stored before the dialog is opened, under location and then level as text keys. A file
        // that cannot be read or has no known level type returns earlier and leaves the level data
        // alone.
        Userlevels::setDataLevels({{std::to_string(location), {{std::to_string(level), record}}}});
    }
    auto record = std::make_shared<DialogData>();
    record->location = location;
    record->level = level;
    ScreenSources::sound(SoundNames::BUTTON1);
    DisplayManager::getInstance().showMenuStart(record);
    // The dialog is tested before each frame, so one already at rest returns without advancing.
    // Waiting for I/O comes before the frame, so that the frame runs after the wait.
    for (int64_t i = 0; i <= OPEN_LIMIT_FRAMES; ++i) {
        if (auto start = openStartDialog(); start && atPause(*start)) return {};
        host.waitForIo();
        host.advanceFrames(1);
    }
    return "no start dialog opened within 30 s";
}

}  // namespace nestora
