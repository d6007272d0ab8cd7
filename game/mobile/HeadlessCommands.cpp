/*
 * Registers the game's headless script commands and carries out the smaller ones. A handler gets
 * its arguments as one string and returns an empty string on success or the reason for failure.
 * Each checks its arguments and that the dialog manager or the player it needs exists, then calls
 * the same game code that ordinary play uses. Commands with more behind them register themselves
 * through their own classes.
 */
#include "game/mobile/HeadlessCommands.h"

#include <exception>
#include <memory>
#include <sstream>
#include <string>

#include "game/figures/UserBoosters.h"
#include "game/gameplay/PlayWindow.h"
#include "game/gui/DisplayManager.h"
#include "game/gui/dialogs/DataBooster.h"
#include "game/gui/utils/DialogData.h"
#include "game/managers/LogCountersCommand.h"
#include "game/mobile/Config.h"
#include "game/mobile/DragCellsCommand.h"
#include "game/mobile/FieldFixture.h"
#include "game/mobile/LevelCommands.h"
#include "game/mobile/LogSettingsCommand.h"
#include "game/mobile/LogSocialCommand.h"
#include "game/mobile/LogWheelCommand.h"
#include "game/mobile/PartCommands.h"
#include "game/mobile/PetCommands.h"
#include "game/mobile/PinchCommand.h"
#include "game/mobile/StartDialogCommand.h"
#include "game/mobile/TapCellCommand.h"
#include "game/mobile/UseBoosterCommand.h"
#include "game/net/Connection.h"
#include "game/net/socialapi/Managers/MobileApiManager.h"
#include "game/utils/Log.h"
#include "protocol/JsonText.h"
#include "vexel/headless/ScriptExtensions.h"

namespace nestora {

namespace {

std::string openDialog(const std::string& key) {
    if (!DisplayManager::exists()) return "the dialog manager is not up yet";
    // The key is not checked here, so an empty result means the request was handed on, not that a
    // dialog is on screen.
    DisplayManager::openDialog(key, std::make_shared<DialogData>());
    return {};
}

// A login button's press: "vkm", "okm" or "mmm".
std::string socialLogin(const std::string& code) {
    if (!DisplayManager::exists()) return "the game is not up yet";
    // A space means a second word, and the command takes exactly one code.
    if (code.empty() || code.find(' ') != std::string::npos) return "one network code, such as vkm";
    MobileApiManager::LogIn(code);
    // Success here means the login was requested; its outcome is not waited for.
    return {};
}

// "BOOSTER_ID [PACK]": buys a sale pack (1 by default) of the booster the way the shops do.
std::string buyBooster(const std::string& arguments) {
    std::istringstream in(arguments);
    std::string id;
    int32_t pack = 1;
    in >> id;
    // Skipping blanks and then testing for the end tells a missing pack from a bad one: "ID" keeps
    // 1, "ID 2" reads 2, and "ID x" fails.
    if (!(in >> std::ws).eof() && !(in >> pack)) return "the pack is 1, 2 or 3";
    if (pack < 1 || pack > 3) return "the pack is 1, 2 or 3";
    if (!Config::iam) return "there is no player yet";
    DataBooster offer;
    try {
        // An unknown id can show itself as an exception or as an offer without a booster id; both
        // give the script the same message.
        offer = UserBoosters::getSaleBoosterById(id, pack);
    } catch (const std::exception&) {
        return "no booster " + id + " in the catalogue";
    }
    if (offer.boosterId.empty()) return "no booster " + id + " in the catalogue";
    Connection::buyBooster(offer, "script");
    return {};
}

// Writes the local-progress record into the log, as "[progress] " and its JSON text.
std::string logProgress(const std::string&) {
    if (!Config::iam) return "there is no player yet";
    Log::add("[progress]", protocol::writeJson(Connection::collectUserData(), protocol::JsonCharset::Raw));
    return {};
}

// "N": the debug panel's "open level" (a moderator's command on the game server).
std::string debugOpenLevel(const std::string& arguments) {
    std::istringstream in(arguments);
    int32_t level = 0;
    // The whole text must be one number: "5" passes, while "5x" leaves text behind and "0" is
    // below the range.
    if (!(in >> level) || !(in >> std::ws).eof() || level < 1) return "the level is a whole number from 1";
    if (!Config::iam) return "there is no player yet";
    Connection::debugOpenLevel(level);
    return {};
}

}  // namespace

// The arguments are checked before the level, so a mistyped script line gets the same message
// whatever is on screen. "won" becomes finishLevel(true, 100, 1), "won 2500 3" becomes
// finishLevel(true, 2500, 3), and "lost" becomes finishLevel(false, 0, 0).
std::string endLevelCommand(const std::string& arguments) {
    std::istringstream in(arguments);
    std::string outcome;
    in >> outcome;
    if (outcome != "won" && outcome != "lost") return "the outcome is won or lost, not \"" + outcome + "\"";
    const bool won = outcome == "won";
    // Without a score, a win is one star and 100 points, a loss none.
    int32_t score = won ? 100 : 0;
    int32_t stars = won ? 1 : 0;
    // Score and stars come as a pair: "won 500" fails because the stars are missing.
    if (!(in >> std::ws).eof() && !(in >> score >> stars)) return "the score and the stars are whole numbers";
    if (!(in >> std::ws).eof()) return "too many arguments";
    if (!DisplayManager::exists()) return "the dialog manager is not up yet";
    const auto& level = DisplayManager::getInstance().playWindow;
    if (!level) return "no level is being played";
    // The window can outlive its play, so its presence alone is not enough: finishing is allowed
    // only between the beginning of play and its end.
    if (!level->playing() || level->tornDown())
        return "the level is not in play (not begun or ended already)";
    level->finishLevel(won, score, stars);
    return {};
}

void registerHeadlessCommands() {
    // Each entry holds the usage text, a flag that is true for the commands whose usage names an
    // argument, and the handler.
    vexel::ScriptExtensions::add("open-dialog", {"open-dialog KEY", true, openDialog});
    vexel::ScriptExtensions::add("end-level", {"end-level won|lost [SCORE STARS]", true, endLevelCommand});
    vexel::ScriptExtensions::add("buy-booster", {"buy-booster BOOSTER_ID [PACK]", true, buyBooster});
    vexel::ScriptExtensions::add("social-login", {"social-login CODE", true, socialLogin});
    vexel::ScriptExtensions::add("log-progress", {"log-progress", false, logProgress});
    vexel::ScriptExtensions::add("debug-open-level", {"debug-open-level N", true, debugOpenLevel});
    FieldFixture::registerCommands();
    LevelCommands::registerCommands();
    TapCellCommand::registerCommand();
    UseBoosterCommand::registerCommand();
    LogSettingsCommand::registerCommand();
    LogSocialCommand::registerCommand();
    LogWheelCommand::registerCommand();
    PetCommands::registerCommands();
    DragCellsCommand::registerCommand();
    PinchCommand::registerCommand();
    StartDialogCommand::registerCommand();
    PartCommands::registerCommands();
    LogCountersCommand::registerCommand();
}

}  // namespace nestora
