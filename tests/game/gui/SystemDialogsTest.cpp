// The quit, no-connection, forced-update and first-screen dialogs, opened through the dialog
// manager with small layouts and the system links recorded.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/gui/dialogInterface/SystemDialogLinks.h"
#include "game/gui/dialogs/MenuAlert.h"
#include "game/gui/dialogs/MenuFirstScreen.h"
#include "game/gui/dialogs/MenuNoConnection.h"
#include "game/gui/dialogs/MenuQuit.h"
#include "tests/game/gui/FlowDialogsFixture.h"

namespace nestora::test {
namespace {

// Writes what the dialogs ask of the system into one list, so the tests check the order of the
// calls as well as the calls themselves. Dialogs are opened through DisplayManager; frames then
// play their opening and closing, and many checks turn on what has happened before and after those
// frames.
class SystemDialogsTest : public FlowDialogsFixture {
protected:
    void SetUp() override {
        FlowDialogsFixture::SetUp();
        layoutWith("MENU_QUIT", {"GAM_LOGO", "TEXT_OK", "TEXT_CANCEL", "BTN_GREY_QUIT", "BTN_CANCEL"});
        layoutWith("MENU_FIRST_SCREEN", {"TEXT_TIPS", "TEXT_CONTINUE", "BTN_PINK"});
        layoutWith("MENU_ADD", {"TEXT_TIPS", "TEXT_OK", "BTN_BLUE"}, 4, Json{{"finish", 3}});
        // layoutWith files a layout under its phone name, ending in _V. The browser form asks for
        // the plain name, so it gets the same layout here.
        layouts["MENU_FIRST_SCREEN"] = layouts["MENU_FIRST_SCREEN_V"];
        // Replaces the whole text table, so just these keys have a text.
        texts = {{"TEXT_NO_CONNECTION", "No connection"},
                 {"force_update_text", "Please update"},
                 {"force_update_btn", "Update"},
                 {"connect_to_network", "No network"},
                 {"TEXT_OK", "Quit"},
                 {"TEXT_CANCEL", "Stay"}};
        auto& s = ScreenSources::get();
        // The fixture's own source is copied before it is replaced; the new one passes on every
        // name but the logo. Calling through s instead would make it call itself without end.
        auto own = s.getDialogElement;
        s.getDialogElement = [own](const std::string& name) -> ScreenSources::NodePtr {
            // Two frames, 0 and 1, which is what the language test tells apart.
            if (name == "GAM_LOGO") return clip(2);
            return own(name);
        };
        s.currentLang = [this] { return language; };
        auto& links = SystemDialogLinks::get();
        // The flag is read when the link is called, not now, so a test can change it while a
        // dialog is open. The language and online links work the same way.
        links.inLevel = [this] { return inLevel; };
        links.stopField = [this] { calls.push_back("stop field"); };
        links.startField = [this] { calls.push_back("start field"); };
        links.exitApplication = [this] { calls.push_back("exit"); };
        links.showMap = [this] { calls.push_back("show map"); };
        links.startLevelNextFrame = [this](int32_t loc, int32_t lvl) {
            calls.push_back("level " + std::to_string(loc) + "-" + std::to_string(lvl));
        };
        links.isInternet = [this] { return online; };
        links.openStorePage = [this] {
            calls.push_back("store");
            return true;
        };
        links.nativeMessage = [this](const std::string& t, const std::string& m, const std::string& b) {
            calls.push_back("alert " + t + "/" + m + "/" + b);
        };
        links.trackCustom = [this](const std::string& e) { calls.push_back("stat " + e); };
        levelEnd = VexelGlobalEventDispatcher::instance().addEventListener(
            EngineEvents::LOOSE_GAME_END,
            [this](const GameEvent& e) { calls.push_back("level end " + e.data.data->dump()); });
    }

    bool inLevel = false;
    bool online = true;
    std::string language = "ru";
    std::vector<std::string> calls;
    vexel::Subscription levelEnd;
};

TEST_F(SystemDialogsTest, InALevelQuittingClosesRestartsTheFieldThenEndsTheLevelAsClosedByThePlayer) {
    inLevel = true;
    DisplayManager::openDialog(DisplayManager::SHOW_QUIT);
    auto quit = listed<MenuQuit>();
    ASSERT_TRUE(quit);
    // Opening alone stops the field; no frame has run yet.
    EXPECT_EQ(calls, std::vector<std::string>{"stop field"});
    EXPECT_EQ(WindowMonitor::colOpenWindows(), 0) << "shown at once, not queued";
    frame(3);
    EXPECT_TRUE(quit->setupDone());
    quit->onTouchHeader(MenuQuit::_BTN_GREY_QUIT);
    // The touch only starts the closing. The list still holds just the stop, and the rest follows
    // when the closing has played.
    EXPECT_EQ(calls.size(), 1u) << "nothing before the closing ends";
    frame(4);
    const std::string end = "level end " + Json{{"needCheckWin", true}, {"reason", "userCloseWindow"}}.dump();
    // The field is started again before the end of the level is announced, and both come once.
    EXPECT_EQ(calls, (std::vector<std::string>{"stop field", "start field", end}));
    EXPECT_FALSE(onStage<MenuQuit>());
}

TEST_F(SystemDialogsTest, StayingOrTheBackKeyOnlyClosesAndTheFieldRunsAgain) {
    inLevel = true;
    for (const char* how : {"BTN_CANCEL", "Back"}) {
        SCOPED_TRACE(how);
        calls.clear();
        DisplayManager::openDialog(DisplayManager::SHOW_QUIT);
        frame(3);
        auto quit = listed<MenuQuit>();
        ASSERT_TRUE(quit);
        // The back key goes through the manager, the button through the dialog's own handler. Both
        // must leave the same two calls, with no level end.
        if (std::string(how) == "Back")
            DisplayManager::closeLastDialog();
        else
            quit->onTouchHeader(how);
        frame(4);
        EXPECT_EQ(calls, (std::vector<std::string>{"stop field", "start field"}));
        EXPECT_FALSE(onStage<MenuQuit>());
    }
}

// A level that ends by itself (its last cascade, an end from outside) while the question is up:
// the level screen takes the dialog away; the field stays stopped and no second end follows.
TEST_F(SystemDialogsTest, ALevelEndingWhileItIsOpenTakesItAwayWithoutRestartingTheField) {
    inLevel = true;
    DisplayManager::openDialog(DisplayManager::SHOW_QUIT);
    frame(3);
    ASSERT_TRUE(onStage<MenuQuit>());
    // Taken away by name from outside, the dialog must not run what it does when the player closes
    // it, so no "start field" may follow.
    DisplayManager::hideDialog("MENU_QUIT");
    frame(4);
    EXPECT_FALSE(onStage<MenuQuit>());
    EXPECT_EQ(calls, std::vector<std::string>{"stop field"});
}

TEST_F(SystemDialogsTest, ATapOnTheDimLayerClosesNothing) {
    inLevel = true;
    DisplayManager::openDialog(DisplayManager::SHOW_QUIT);
    frame(3);
    tap(5, 5);
    // Four frames are enough for a closing to finish in the other tests, so a dialog still listed
    // after them was never told to close.
    frame(4);
    EXPECT_TRUE(listed<MenuQuit>());
    EXPECT_EQ(calls, std::vector<std::string>{"stop field"});
}

TEST_F(SystemDialogsTest, OnTheMapTheQuitDialogWaitsInTheQueueAndQuitExitsAtOnce) {
    DisplayManager::openDialog(DisplayManager::SHOW_QUIT);
    auto quit = listed<MenuQuit>();
    ASSERT_TRUE(quit);
    // Outside a level the dialog counts as an open window; inside one it leaves this count at 0.
    EXPECT_EQ(WindowMonitor::colOpenWindows(), 1);
    frame(3);
    quit->onTouchHeader(MenuQuit::_BTN_GREY_QUIT);
    // Recorded with no frame in between: unlike in a level, nothing waits for a closing to play.
    EXPECT_EQ(calls, std::vector<std::string>{"exit"});
    EXPECT_NE(quit->typeShow, BaseConstructor::HIDE)
        << "the application goes, the dialog is not closed first";
    // The exit is only recorded here, so the dialog is still up and can take the other button.
    quit->onTouchHeader(MenuQuit::_BTN_CANCEL);
    frame(4);
    EXPECT_EQ(WindowMonitor::colOpenWindows(), 0) << "a stay leaves the queue";
}

TEST_F(SystemDialogsTest, TheLogoShowsTheRussianFrameOnlyInRussian) {
    for (const auto& [lang, frameShown] : {std::pair{"ru", 1}, std::pair{"eng", 0}}) {
        SCOPED_TRACE(lang);
        // Set before the dialog is opened, so the logo is made in this language.
        language = lang;
        inLevel = true;
        DisplayManager::openDialog(DisplayManager::SHOW_QUIT);
        frame(3);
        auto quit = listed<MenuQuit>();
        ASSERT_TRUE(quit);
        EXPECT_EQ(clipFrame(*quit, "GAM_LOGO"), frameShown);
        EXPECT_EQ(labelText(*quit, "TEXT_OK"), "Quit");
        // The next round opens the same dialog, so this one has to be gone by then.
        DisplayManager::closeLastDialog();
        frame(4);
    }
}

TEST_F(SystemDialogsTest, TheNoConnectionNoticeClosedBeforeItsOpeningEndsGoesAtOnce) {
    DisplayManager::openDialog(DisplayManager::SHOW_NO_CONNECTION);
    auto notice = listed<MenuNoConnection>();
    ASSERT_TRUE(notice);
    // No frame has run since the opening, so the notice is on the stage but not yet shown.
    EXPECT_FALSE(notice->isShowed());
    int completions = 0;
    notice->close([&] { ++completions; });
    // The completion has already run when close() returns; there is no animation to wait for.
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(onStage<MenuNoConnection>());
    EXPECT_TRUE(notice->isDestroyed());
    EXPECT_TRUE(calls.empty()) << "the map is not brought back";
}

TEST_F(SystemDialogsTest, TheNoConnectionNoticeClosedOnceShownPlaysItsClosingFirst) {
    DisplayManager::openDialog(DisplayManager::SHOW_NO_CONNECTION);
    frame(3);
    auto notice = listed<MenuNoConnection>();
    ASSERT_TRUE(notice && notice->isShowed());
    EXPECT_EQ(labelText(*notice, "TEXT_TIPS"), "No connection");
    int completions = 0;
    notice->close([&] { ++completions; });
    // Once the notice has been shown, the completion waits for the closing. Until then the button
    // takes no touches, so a second tap cannot start another closing.
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(notice->part("BTN_PINK")->touchable());
    frame(4);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(onStage<MenuNoConnection>());
}

TEST_F(SystemDialogsTest, TheNoConnectionButtonBringsTheMapBackAfterALevel) {
    inLevel = true;
    DisplayManager::openDialog(DisplayManager::SHOW_NO_CONNECTION);
    frame(3);
    tap(5, 5);  // the dim layer
    EXPECT_TRUE(listed<MenuNoConnection>());
    listed<MenuNoConnection>()->onTouchHeader("BTN_PINK");
    frame(4);
    // The map comes back because a level was being played and the player pressed the button;
    // close() called from outside leaves the list empty.
    EXPECT_EQ(calls, std::vector<std::string>{"show map"});
}

TEST_F(SystemDialogsTest, TheForcedUpdateIgnoresBackAndKeepsOfferingTheStore) {
    DisplayManager::openDialog(DisplayManager::MENU_FORCE_UPDATE);
    frame(3);
    auto alert = listed<MenuAlert>();
    ASSERT_TRUE(alert);
    EXPECT_EQ(labelText(*alert, "TEXT_TIPS"), "Please update");
    EXPECT_EQ(labelText(*alert, "TEXT_OK"), "Update");
    DisplayManager::closeLastDialog();
    alert->hide();
    tap(5, 5);
    // The back key, a direct hide() and a tap on the dim layer have all been tried, and 20 frames
    // give any of them ample time to take effect.
    frame(20);
    EXPECT_TRUE(onStage<MenuAlert>());
    EXPECT_EQ(listed<MenuAlert>(), alert);
    alert->onTouchHeader(MenuAlert::_BTN_OK);
    alert->onTouchHeader(MenuAlert::_BTN_OK);
    // Switched while the alert is open: the two presses before open the store, and the next shows
    // a native message instead.
    online = false;
    alert->onTouchHeader(MenuAlert::_BTN_OK);
    frame(4);
    // The message's button reads "OK" although the table has "Quit" for TEXT_OK, so it does not
    // come from that text.
    EXPECT_EQ(calls, (std::vector<std::string>{"store", "store", "alert No network/No connection/OK"}));
    EXPECT_TRUE(onStage<MenuAlert>());
}

TEST_F(SystemDialogsTest, TheFirstScreenOfTheBrowserLayoutsReportsAndStartsTheFirstLevelNextFrame) {
    // Selects the browser form, whose layout name has no _V ending; it must be set before the
    // dialog is opened.
    Config::isSocialGUI = true;
    DisplayManager::openDialog(DisplayManager::SHOW_COMICS);
    auto first = listed<MenuFirstScreen>();
    ASSERT_TRUE(first);
    frame(3);
    first->onTouchHeader(MenuFirstScreen::_BTN_PINK);
    // The report goes out within the touch, while the level start is not in the list until more
    // frames have run.
    EXPECT_EQ(calls, std::vector<std::string>{"stat tutor__welcome_oked__10"});
    frame(4);
    EXPECT_EQ(calls, (std::vector<std::string>{"stat tutor__welcome_oked__10", "level 1-1"}));
    EXPECT_FALSE(onStage<MenuFirstScreen>());
}

}  // namespace
}  // namespace nestora::test
