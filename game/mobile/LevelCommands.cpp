/*
 * Lets a script start a level through the real start dialog, wait for its end and check the
 * outcome. playLevel waits for the root screen, clears away a level the game began by itself, puts
 * in level data if a file is given, then opens the dialog and presses on until play has begun.
 * expectLevelEnd reads the outcome from the colour in the level's record. Both run the game's
 * frames themselves through runUntil while the command is being handled. scriptLevel remembers
 * which level came from a script, so that only the game's own levels are withdrawn.
 */
#include "game/mobile/LevelCommands.h"

#include <sstream>

#include "game/figures/JsonValue.h"
#include "game/figures/Userlevels.h"
#include "game/figures/levels/LevelInfo.h"
#include "game/gameplay/IngameWindow.h"
#include "game/gameplay/PlayWindow.h"
#include "game/gui/DisplayManager.h"
#include "game/gui/dialogs/MenuInGame.h"
#include "game/gui/dialogs/MenuNotEnough.h"
#include "game/gui/dialogs/MenuStart.h"
#include "game/gui/utils/DialogData.h"
#include "game/mobile/Config.h"
#include "game/mobile/FieldFixture.h"
#include "game/mobile/GameScreen.h"
#include "vexel/app/FrameMarks.h"
#include "vexel/headless/ScriptExtensions.h"
#include "vexel/headless/ScriptHost.h"

namespace nestora {

namespace {

constexpr int64_t FRAMES_PER_SECOND = 30;
// Limits are counted in frames, not in clock time: 60 s is 1800 frames and 5 s is 150.
constexpr int64_t PLAY_LIMIT_FRAMES = 60 * FRAMES_PER_SECOND;
constexpr int64_t CLOSE_LIMIT_FRAMES = 5 * FRAMES_PER_SECOND;
constexpr int64_t DEFAULT_END_MS = 10000;

// Runs frames until `done` holds or the frames run out; true when it held.
template <class Done>
bool runUntil(vexel::ScriptHost& host, int64_t frames, Done done) {
    // The condition is tested before each frame is run, so one that already holds costs no frame
    // and a limit of 0 still gets one test.
    for (int64_t i = 0; i <= frames; ++i) {
        if (done()) return true;
        host.waitForIo();
        host.advanceFrames(1);
    }
    return false;
}

std::shared_ptr<MenuStart> openStartDialog() {
    for (const auto& e : DisplayManager::addedDIalogs())
        if (auto start = std::dynamic_pointer_cast<MenuStart>(e.window)) return start;
    return nullptr;
}

// The level the last play-level started (a level the game started by itself is not it).
std::weak_ptr<PlayWindow>& scriptLevel() {
    static std::weak_ptr<PlayWindow> level;
    return level;
}

std::string readLevelFile(const std::string& path, nlohmann::json& record) {
    if (auto why = FieldFixture::readLevelFile(path, record); !why.empty()) return why;
    // Adds the level type to the checks of the fixture's reader, so a valid JSON object that is no
    // level is refused before it replaces any data.
    if (!LevelInfo::hasKnownType(record)) return "the level file " + path + " has no level type of the game";
    return {};
}

bool gameScreenUp() {
    const auto* root = GameScreen::getInstance();
    return DisplayManager::exists() && Config::iam && root && root->hasInited();
}

bool playBegun() {
    // Without a level there may be no in-game menu, which counts as not begun.
    auto hud = IngameWindow::menuInGame();
    return hud && hud->gameReady();
}

}  // namespace

void LevelCommands::registerCommands() {
    // Handlers that run frames need the script host, so they fill the fourth slot and leave the
    // plain handler null.
    vexel::ScriptExtensions::add("play-level", {"play-level N|test [FILE]", true, nullptr, playLevel});
    vexel::ScriptExtensions::add("expect-level-end",
                                 {"expect-level-end won|lost [MS]", true, nullptr, expectLevelEnd});
    vexel::ScriptExtensions::add("frame-mark", {"frame-mark TEXT", true, frameMark});
}

std::string LevelCommands::playLevel(const std::string& arguments, vexel::ScriptHost& host) {
    std::istringstream in(arguments);
    std::string which, file;
    in >> which >> file;
    if (!(in >> std::ws).eof()) return "too many arguments";
    // The first run starts level 1 itself as the root screen comes up: that start goes first.
    if (!runUntil(host, PLAY_LIMIT_FRAMES, gameScreenUp)) return "the game did not come up within 60 s";
    // Only a level that a script started is refused here; one the game started is withdrawn by the
    // next step.
    if (const auto& up = DisplayManager::getInstance().playWindow;
        up && !up->tornDown() && scriptLevel().lock() == up)
        return "a level is being played already";
    if (auto why = withdrawLevelOfTheGame(host); !why.empty()) return why;
    // "test" keeps 1, so its dialog record names location 1, level 1.
    int32_t mapLevel = 1;
    if (which == "test") {
        // The flag stays set for the start of the level; GameScreen::showMap clears it when the
        // map returns.
        Config::TEST_LEVEL_REQUEST = true;
    } else {
        mapLevel = JsonValue::toInt(nlohmann::json(which), 0);
        // Widened before multiplying so the product cannot overflow 32 bits.
        const int64_t levels = int64_t{Config::LEVELS_IN_ONE_LOCATION} * Config::MAX_NUM_LOCATION();
        if (mapLevel < 1 || mapLevel > levels) return "the level is test or 1 to " + std::to_string(levels);
    }
    // Levels count from 1, hence the shift by one before dividing. With 10 levels to a location,
    // level 10 gives location 1, level 10, and level 11 gives location 2, level 1.
    const int32_t location = (mapLevel - 1) / Config::LEVELS_IN_ONE_LOCATION + 1;
    const int32_t level = (mapLevel - 1) % Config::LEVELS_IN_ONE_LOCATION + 1;
    // The data has to be in place before the start dialog opens. A map level is stored under its
    // location and then its level, both as text keys.
    if (!file.empty()) {
        nlohmann::json record;
        if (auto why = readLevelFile(file, record); !why.empty()) return why;
        if (which == "test")
            Userlevels::setTestLevel(record);
        else
            Userlevels::setDataLevels({{std::to_string(location), {{std::to_string(level), record}}}});
    }
    // An old start dialog must be gone first, or the lookup after openDialog could find it instead
    // of the new one.
    if (auto open = openStartDialog()) {
        open->closeDialog();
        if (!runUntil(host, CLOSE_LIMIT_FRAMES, [] { return !openStartDialog(); }))
            return "the open start dialog did not close";
    }
    auto record = std::make_shared<DialogData>();
    record->location = location;
    record->level = level;
    DisplayManager::openDialog(DisplayManager::SHOW_START_GAME, record);
    // Looked up without running a frame, so the dialog must be among the added ones as soon as
    // openDialog returns.
    auto start = openStartDialog();
    if (!start) return "the start dialog did not open";
    start->initGame();
    if (!runUntil(host, PLAY_LIMIT_FRAMES, playBegun)) return "the level's play did not begin within 60 s";
    // Recorded only once play has begun; a start that failed leaves the earlier entry as it was.
    scriptLevel() = DisplayManager::getInstance().playWindow;
    return {};
}

std::string LevelCommands::withdrawLevelOfTheGame(vexel::ScriptHost& host) {
    if (!DisplayManager::exists()) return {};
    if (const auto& up = DisplayManager::getInstance().playWindow;
        up && !up->tornDown() && scriptLevel().lock() != up) {
        // A level still starting is allowed to begin before it is withdrawn.
        if (!runUntil(host, PLAY_LIMIT_FRAMES, playBegun))
            return "the level on screen did not begin within 60 s";
        up->withdraw();
    }
    // A level on its way out (ended, withdrawn, or without data) is let go first.
    if (!runUntil(host, CLOSE_LIMIT_FRAMES,
                  [] { return !DisplayManager::getInstance().playWindow && !Config::isIngame; }))
        return "the level on screen did not go";
    return {};
}

std::string LevelCommands::expectLevelEnd(const std::string& arguments, vexel::ScriptHost& host) {
    std::istringstream in(arguments);
    std::string outcome;
    int64_t limit = DEFAULT_END_MS;
    in >> outcome;
    if (outcome != "won" && outcome != "lost") return "the outcome is won or lost, not \"" + outcome + "\"";
    if (!(in >> std::ws).eof() && (!(in >> limit) || limit < 0))
        return "the time limit is a whole number of ms";
    if (!(in >> std::ws).eof()) return "too many arguments";
    std::string colour;
    const auto ended = [&colour] {
        if (!DisplayManager::exists()) return false;
        const auto& level = DisplayManager::getInstance().playWindow;
        // A level that has not begun is not playing either, so the colour in its record is what
        // proves the end.
        if (!level || level->playing() || !level->record() || !level->record()->colorType) return false;
        colour = *level->record()->colorType;
        return true;
    };
    // Whole frames only: 10000 ms is 300 frames, and 20 ms rounds down to 0, which still tests
    // once.
    if (!runUntil(host, limit * FRAMES_PER_SECOND / 1000, ended))
        return "the level did not end within " + std::to_string(limit) + " ms";
    const std::string expected = outcome == "won" ? MenuNotEnough::GREEN : MenuNotEnough::RED;
    // Any colour but the expected one is reported as the opposite outcome.
    if (colour != expected) return "the level ended " + std::string(outcome == "won" ? "lost" : "won");
    return {};
}

std::string LevelCommands::frameMark(const std::string& text) {
    if (!vexel::FrameMarks::mark(text)) return "no frame report is being written (--frame-report FILE)";
    return {};
}

}  // namespace nestora
