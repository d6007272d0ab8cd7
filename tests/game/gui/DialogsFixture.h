/*
 * Runs the dialog manager with recording hooks in place of the game around it. SetUp points
 * ScreenSources and the manager's neighbours at lambdas that write into the fixture's fields; a
 * test opens dialogs, plays frames and reads those fields afterwards. Layout requests are answered
 * by levelFlowLayout from small layouts built in code, and one-shot calls wait in frameQueue until
 * frame() runs them. The lambdas capture the fixture, so the global state has to be reset in
 * TearDown while the fixture still exists.
 */
#pragma once
// The dialog manager's tests: a display stage as the game's stage, a player, stores in a
// temporary folder, and records of the sounds, the server calls and the bus traffic.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/events/EngineEvents.h"
#include "game/gameplay/PlayWindow.h"
#include "game/gui/DisplayManager.h"
#include "game/gui/ScreenSources.h"
#include "game/gui/dialogs/BaseConstructor.h"
#include "game/gui/dialogs/BaseVexelDialog.h"
#include "game/gui/dialogs/MenuOutOfCombinations.h"
#include "game/gui/game/VaranContenerHead.h"
#include "game/gui/map/Map.h"
#include "game/gui/tutorial/TutorialBase.h"
#include "game/gui/tutorial/TutorialStep.h"
#include "game/gui/utils/WindowMonitor.h"
#include "game/managers/QuestManager.h"
#include "game/mobile/StartupHooks.h"
#include "game/statistics/KroStatistics.h"
#include "tests/game/figures/ProfileFixture.h"
#include "tests/game/gui/DisplayFrames.h"
#include "vexel/animation/Animator.h"
#include "vexel/display/Stage.h"
#include "vexel/runtime/TestReset.h"

namespace nestora::test {

/// One call of the game server's end-of-level command.
struct EndGameCall {
    // The endGame hook fills this struct by position, so the fields must keep the order of its
    // arguments. Most are int32_t, and two swapped ones would compile without an error.
    int32_t location, level, score, stars, success;
    std::string passedFriend;
    int32_t countLineDestroy, boostUse, savePets;
};

class DialogsFixture : public ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        // The flags are static and may still hold what an earlier test in the same process left
        // behind.
        resetDialogs();
        // The same size as the stage below, with both scales at 1, so that no scaling enters the
        // positions.
        Config::stageWidth = 768;
        Config::stageHeight = 1024;
        Config::isPortrait = true;
        Config::isMobile = true;
        Config::my_dialog_scale = 1;
        Config::scaleFactor = 1;
        stage = std::make_shared<vexel::Stage>(768, 1024);
        Config::vexelStage = stage;
        newPlayer();
        auto& s = ScreenSources::get();
        s.getObject = [](const std::string& name) { return levelFlowLayout(name); };
        // Sounds played through ScreenSources are dropped; the sounds list holds those that go
        // through the manager's neighbours.
        s.playSound = [](const std::string&) {};
        // The call is stored and not run at once, so its effect appears only when a test plays
        // frames.
        s.addSingleExecFunc = [this](std::function<void()> fn) { frameQueue.push_back(std::move(fn)); };
        auto& n = DisplayManager::neighbours();
        n.playSound = [this](const std::string& name, double volume) {
            // Recorded as name@volume with the volume cut to a whole number: 100.0 gives "@100",
            // while 0.5 gives "@0".
            sounds.push_back(name + "@" + std::to_string(static_cast<int>(volume)));
        };
        n.endGame = [this](int32_t loc, int32_t lvl, int32_t score, int32_t stars, int32_t success,
                           const std::string& passed, int32_t rows, int32_t boosters, int32_t pets) {
            endGames.push_back({loc, lvl, score, stars, success, passed, rows, boosters, pets});
        };
        n.newGame = [this] { ++newGames; };
        n.justOpenLocation = [this] { ++locationsOpened; };
        // The request stays unanswered. The callback is kept so that the test can decide when to
        // call it and with which result; a further request replaces it.
        n.mobServerAuth = [this](std::function<void(bool)> cb, bool quiet) {
            authQuiet = quiet;
            pendingAuth = std::move(cb);
        };
        // Asked for last, when the stage, the player and the hooks are in place for whatever the
        // manager does at its start.
        DisplayManager::getInstance();
    }

    void TearDown() override {
        // The dialogs go first, while the stage and the hooks they may call are still there. The
        // check covers a SetUp that failed before it created the stage.
        if (stage) stage->removeChildren(0, -1, true);
        vexel::resetEverything();  // now, while the hooks that capture the fixture are valid
        stage.reset();
        ProfileFixture::TearDown();
    }

    /// The level flow's dialogs and the booster panel play their own layouts: a small one with
    /// both labels stands for each (portrait and landscape), so that they open and close in a few
    /// frames.
    static std::shared_ptr<const nlohmann::json> levelFlowLayout(const std::string& name) {
        // Base names without the orientation suffix. A dialog that is not listed here gets no
        // layout from this function, so a test that opens a new one needs its name added, spelled
        // exactly as it is requested.
        static const char* keys[] = {"MENU_START",
                                     "MENU_LEVEL_MISSION",
                                     "MENU_NOTENOUGH",
                                     "MENU_WON",
                                     "MENU_LEVEL_FAILED",
                                     "STARS_ANIMATION_WON",
                                     "MENU_TIPS",
                                     "MENU_INFORM",
                                     "MENU_CITY_COMPLETED",
                                     "MENU_YES_NO",
                                     "VARAN_LAUGH",
                                     "MENU_YOU_ARE_OUT_OF_MOVES",
                                     "MENU_PETS_LOST_PLAYON",
                                     "MENU_BLOCK_LOST",
                                     "MENU_PETS_LOST_OUTCOMBINATIONS",
                                     "MENU_SHUFFLE",
                                     "MENU_BUY_BUSTER2",
                                     "MENU_NO_LIVES",
                                     "MENU_ADD_COINS",
                                     "VARAN_SHUFFLE",
                                     "MENU_QUIT",
                                     "MENU_FIRST_SCREEN",
                                     "MENU_ADD",
                                     "MENU_SYNC",
                                     "MENU_RING",
                                     "MENU_CHUDO_PRIZE",
                                     "MENU_DAILY_BONUS",
                                     "MENU_BONUSES",
                                     "MENU_BIGSHOP",
                                     "MENU_SHOP_AMULETH",
                                     "MENU_BUY_AMULETH",
                                     "MENU_GIVEDISCOUNT",
                                     "MENU_BET_FRIEND",
                                     "MENU_ASK_FRIENDS",
                                     "MENU_PLEASE_HELP2",
                                     "MUNU_FRIENDS_NOT_PLAYED",
                                     "MENU_PASSED_FRIEND",
                                     "MENU_BUY_BONUSPACK",
                                     "MENU_BUY_BUSTER",
                                     "MENU_NEWYEAR_PRESENT",
                                     "MENU_PITOMNIK",
                                     "MENU_CHOICEBIRD_SN",
                                     "MENU_PETSNAME",
                                     "MENU_PITOMEC_ITEM",
                                     "FB_CONNECT",
                                     "MENU_NOTIFICATION_CENTER"};
        // The in-level screen: the field holder, the booster carousel's place and the mask (a
        // picture only where a test gives one).
        if (name == "MENU_INGAME_V" || name == "MENU_INGAME_H") {
            // An array with one object per part, each keyed by the part's name. The booster
            // panel's name carries the same orientation suffix as the screen that holds it, which
            // leads to the matching request below.
            const nlohmann::json parts = nlohmann::json::array(
                {{{"GAME_FIELD", {{"X", 0}, {"Y", 0}, {"XS", 100}, {"YS", 100}, {"R", 0}}}},
                 {{name == "MENU_INGAME_V" ? "INGAME_BOOSTER_PANEL_V" : "INGAME_BOOSTER_PANEL_H",
                   {{"X", 0}, {"Y", 437}, {"XS", 100}, {"YS", 100}, {"R", 0}}}},
                 {{"REDMASK", {{"X", 0}, {"Y", 0}, {"XS", 100}, {"YS", 4000}, {"R", 0}}}}});
            // Both frames use the same parts, so nothing moves or disappears between the start and
            // "finish" on frame 2.
            return std::make_shared<const nlohmann::json>(nlohmann::json{
                {"info", {{"totalF", 2}, {"states", nlohmann::json::array({{{"finish", 2}}})}}},
                {"data", {{"1", parts}, {"2", parts}}}});
        }
        // The carousel: its window only, shown in one frame.
        if (name == "INGAME_BOOSTER_PANEL_V" || name == "INGAME_BOOSTER_PANEL_H") {
            const nlohmann::json parts = nlohmann::json::array(
                {{{"REDMASK", {{"X", 0}, {"Y", 0}, {"XS", 100}, {"YS", 100}, {"R", 0}}}}});
            return std::make_shared<const nlohmann::json>(nlohmann::json{
                {"info", {{"totalF", 1}, {"states", nlohmann::json::array({{{"finish", 1}}})}}},
                {"data", {{"1", parts}}}});
        }
        for (const char* key : keys) {
            const std::string k = key;
            // The name must be a listed key plus _V or _H. MENU_WON_V and MENU_WON_H get equal
            // layouts, while a plain MENU_WON falls through to null.
            if (name != k + "_V" && name != k + "_H") continue;
            nlohmann::json frames = nlohmann::json::object();
            // Frames are keyed by their number as text, starting at "1". Empty arrays give a
            // dialog without parts, so part() finds nothing in it.
            for (int f = 1; f <= 4; ++f) frames[std::to_string(f)] = nlohmann::json::array();
            // A dialog opens up to frame 2, and closing runs on to frame 3. Both labels must lie
            // within the four frames.
            return std::make_shared<const nlohmann::json>(nlohmann::json{
                {"info", {{"totalF", 4}, {"states", nlohmann::json::array({{{"pause", 2}, {"finish", 3}}})}}},
                {"data", frames}});
        }
        // Null stands for "no such layout"; it is also the answer for a misspelled name.
        return nullptr;
    }

    // Clears static state of three classes. Further static flags that dialogs leave set belong
    // here, or tests begin to depend on their order.
    static void resetDialogs() {
        MenuOutOfCombinations::savedDialogData.reset();
        VaranContenerHead::animatinShow = false;
        Map::IS_BLOCKED = false;
    }

    /// Display frames of 1/30 s; the one-shot queue runs its first call at the start of each.
    void frame(int count = 1) { runDisplayFrames(*stage, frameQueue, count); }

    /// The stage child of that display name, or null.
    template <class T = vexel::DisplayNode>
    std::shared_ptr<T> child(const std::string& name) const {
        // The first child with the name decides. If it is not a T the result is null, even when a
        // later child of that name would fit.
        for (const auto& c : stage->children())
            if (c->name() == name) return std::dynamic_pointer_cast<T>(c);
        return nullptr;
    }

    // Copies the keys in the manager's own order, so the result stays valid while dialogs are
    // added or removed.
    std::vector<std::string> listedKeys() const {
        std::vector<std::string> out;
        for (const auto& e : DisplayManager::addedDIalogs()) out.push_back(e.key);
        return out;
    }

    std::string log() const { return Log::getInstanse().getLog(); }

    std::shared_ptr<vexel::Stage> stage;
    // Filled by the addSingleExecFunc hook and emptied one call per frame, so three queued calls
    // need three frames.
    std::vector<std::function<void()>> frameQueue;
    std::vector<std::string> sounds;
    std::vector<EndGameCall> endGames;
    int newGames = 0;
    int locationsOpened = 0;
    // Starts as true, so by itself it does not tell a quiet request from no request; a set
    // pendingAuth does.
    bool authQuiet = true;
    // Empty until the manager asks for authorisation. Calling it before that throws
    // std::bad_function_call, so a test should check it first.
    std::function<void(bool)> pendingAuth;
};

}  // namespace nestora::test
