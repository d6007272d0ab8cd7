// The in-level settings menus: opening and every way of closing, the Back key's flag, the exit,
// the sound and music buttons, and the browser layouts' strip.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "game/events/EngineEvents.h"
#include "game/figures/levels/LevelInfo.h"
#include "game/gameplay/Field.h"
#include "game/gui/dialogs/elements/IngameSetup.h"
#include "game/gui/dialogs/elements/IngameSetupSN.h"
#include "game/gui/dialogs/elements/SoundSwitches.h"
#include "game/gui/tooltip/Tooltip.h"
#include "game/gui/vexel/FullscreenButtonHandler.h"
#include "game/mobile/StartupHooks.h"
#include "game/utils/SoundManager.h"
#include "tests/game/gui/ScreenFixture.h"
#include "vexel/native/NativeStage.h"

namespace nestora::test {
namespace {

namespace fs = std::filesystem;

// Drives the in-level settings menu by direct button calls, real touches and global events, and
// checks the state it leaves behind. That state lives in several places which have to agree: the
// menu's frame and visible parts, the static IngameSetup::isShow, the panel flag in StartupHooks,
// and the free zone that catches taps outside. Dialog and sound requests go through ScreenSources
// hooks into two lists, so a test can compare exactly what was asked for and in what order.
// Closing has two stages: the flags drop at once, while the frame and the zone follow some frames
// later.
class IngameSetupTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        for (const char* name :
             {"BTN_PAUSEDMENU", "BTN_PAUSE_MENUBACK", "BTN_SOUND", "BTN_MUSIC", "BTN_EXIT", "BTN_LOG",
              "BTN_FULLSCREEN", "BTN_LANGUAGE", "BTN_FB_LOGOUT", "SETUP_MENU_BODY"})
            pictures[name] = "gui";
        // These buttons show a state by their frame, so they need two. For sound and music, frame
        // 0 means on and frame 1 means off.
        for (const char* name : {"BTN_SOUND", "BTN_MUSIC", "BTN_FULLSCREEN", "BTN_LANGUAGE"})
            clipFrames[name] = 2;
        // The menus play the content's own layouts: the phone one shipped, the browser ones as fixtures.
        addLayout("INGAME_SETUP_V", builtLayout("assets/anim_mob/ingame/INGAME_SETUP_V.json"));
        addLayout("MENU_SETUP", builtLayout("test-assets/anim_mob/test/MENU_SETUP.json"));
        addLayout("INGAME_SETUP", builtLayout("test-assets/anim_mob/test/INGAME_SETUP.json"));
        // The hooks replace the real actions with a record. A dialog is noted by its key, so an
        // unwanted quit dialog shows up as an entry in the list instead of a window on the stage.
        ScreenSources::get().openDialog = [this](const std::string& key) { opened.push_back(key); };
        ScreenSources::get().setSoundEnabled = [this](bool on) {
            switches.push_back(std::string("sound ") + (on ? "on" : "off"));
        };
        ScreenSources::get().setMusicEnabled = [this](bool on) {
            switches.push_back(std::string("music ") + (on ? "on" : "off"));
        };
        auto field = Field::create();
        field->setLevelInfo(LevelInfo::create({{"type", "pink"}, {"height", 9}}));
        // The field has to be running before a menu opens, because expectOpen() checks that
        // opening has not paused it.
        field->setPause(false);  // the level is in play
    }
    void TearDown() override {
        // The two switches are static and some tests leave them off, so they are turned on again
        // for whatever runs next.
        SoundManager::setSoundEnabled(true);
        SoundManager::setMusicEnabled(true);
        ScreenFixture::TearDown();
    }
    // The menu stands where the level screen puts it: near the bottom-left corner.
    std::shared_ptr<IngameSetup> menu() {
        auto setup = std::make_shared<IngameSetup>();
        setup->setPosition(50, 950);
        onStage(setup);
        frame(3);
        return setup;
    }
    static bool shown(const BaseConstructor& menu, const std::string& name) {
        auto part = menu.part(name);
        return part && part->visible();
    }
    // Closed: at "pause1" with only the open button, no zone, nothing for the Back key to close.
    void expectClosed(const IngameSetup& setup, const std::string& how) {
        EXPECT_FALSE(IngameSetup::isShow) << how;
        EXPECT_FALSE(StartupHooks::instance().settingsPanelShown())
            << how << ": Back would close the menu again";
        EXPECT_EQ(setup.curFrame(), setup.layout()->labelFrame(IngameSetup::KEY_PAUSE)) << how;
        EXPECT_TRUE(shown(setup, "BTN_PAUSEDMENU")) << how;
        EXPECT_FALSE(shown(setup, "BTN_PAUSE_MENUBACK")) << how;
        EXPECT_FALSE(setup.freeZone()) << how;
    }
    // The counterpart of expectClosed(): the same flags, parts and zone with the opposite values,
    // at "pause2". Call it after enough frames for the opening to finish; the tests here give it
    // 10.
    void expectOpen(const IngameSetup& setup) {
        EXPECT_TRUE(IngameSetup::isShow);
        EXPECT_TRUE(StartupHooks::instance().settingsPanelShown()) << "Back must close the open menu";
        EXPECT_EQ(setup.curFrame(), setup.layout()->labelFrame(IngameSetup::KEY_PAUSE2));
        EXPECT_FALSE(shown(setup, "BTN_PAUSEDMENU"));
        EXPECT_TRUE(shown(setup, "BTN_PAUSE_MENUBACK"));
        ASSERT_TRUE(setup.freeZone());
        EXPECT_FALSE(Field::instance()->pause()) << "the menu never pauses the field";
    }

    std::vector<std::string> opened;
    std::vector<std::string> switches;
};

TEST_F(IngameSetupTest, OpensOverAStageSizedZoneAndEveryWayOfClosingLeavesNoQuitDialog) {
    struct Case {
        const char* how;
        std::function<void(IngameSetup&)> close;
    };
    const std::vector<Case> cases = {
        {"Back",
         [](IngameSetup&) {
             VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::CLOSE_SETENG);
         }},
        {"close button", [](IngameSetup& s) { s.onTouchHeader("BTN_PAUSE_MENUBACK"); }},
        {"tap outside", [this](IngameSetup&) { tap(600, 200); }},
    };
    for (const auto& c : cases) {
        auto setup = menu();
        expectClosed(*setup, "at first");
        setup->onTouchHeader("BTN_PAUSEDMENU");
        frame(10);
        expectOpen(*setup);
        // The zone lies beneath the buttons and covers exactly the stage.
        EXPECT_EQ(setup->getChildIndex(setup->freeZone().get()), 0);
        // Measured in stage space, the zone must start at 0, 0 although its parent, the menu,
        // stands at 50, 950. A zone placed without making up for that offset would leave part of
        // the stage where a tap does not close the menu.
        const auto bounds = setup->freeZone()->getBounds(stage.get());
        EXPECT_DOUBLE_EQ(bounds.x, 0);
        EXPECT_DOUBLE_EQ(bounds.y, 0);
        EXPECT_DOUBLE_EQ(bounds.width, 768);
        EXPECT_DOUBLE_EQ(bounds.height, 1024);
        c.close(*setup);
        EXPECT_FALSE(IngameSetup::isShow) << c.how << ": the flag drops at once";
        frame(12);
        expectClosed(*setup, c.how);
        // Each round builds a new menu, so the old one is removed first; otherwise it could still
        // answer the next round's event or tap.
        setup->removeFromParent(true);
    }
    EXPECT_TRUE(opened.empty()) << "closing the menu opens no dialog";
}

// The wobble keeps the scale a button had when it was registered: the folded buttons rest at half
// size then, so only the open and close buttons wobble.
TEST_F(IngameSetupTest, OnlyTheOpenAndCloseButtonsWobble) {
    auto setup = menu();
    std::vector<std::string> wobbling;
    // A match at position 0 means the entry begins with "jelly:". The result is sorted before it
    // is compared, so the order in which the buttons were registered does not matter.
    for (const auto& entry : effects)
        if (entry.rfind("jelly:", 0) == 0) wobbling.push_back(entry);
    ASSERT_EQ(wobbling.size(), 2u);
    std::sort(wobbling.begin(), wobbling.end());
    EXPECT_EQ(wobbling, (std::vector<std::string>{"jelly: BTN_PAUSEDMENU", "jelly: BTN_PAUSE_MENUBACK"}));
    setup->onTouchHeader("BTN_PAUSEDMENU");
    frame(10);
    EXPECT_DOUBLE_EQ(setup->part("BTN_SOUND")->scaleX(), 1) << "the open menu shows its buttons whole";
}

TEST_F(IngameSetupTest, ATapOnAButtonOfTheOpenMenuDoesNotCloseIt) {
    auto setup = menu();
    setup->onTouchHeader("BTN_PAUSEDMENU");
    frame(10);
    // The button's own origin is turned into stage coordinates, so the tap goes through real hit
    // testing. It proves that the button lies above the free zone: the music switch turns and the
    // menu stays open.
    const auto music = setup->part("BTN_MUSIC")->localToGlobal({0, 0});
    tap(music.x, music.y);
    frame(3);
    EXPECT_TRUE(IngameSetup::isShow);
    EXPECT_EQ(switches, (std::vector<std::string>{"music off"}));
}

TEST_F(IngameSetupTest, ExitOpensTheQuitDialogAndCollapsesTheMenu) {
    auto setup = menu();
    setup->onTouchHeader("BTN_PAUSEDMENU");
    frame(10);
    setup->onTouchHeader("BTN_EXIT");
    EXPECT_EQ(opened, (std::vector<std::string>{"SHOW_QUIT"}));
    // The flag must fall together with the request for the quit dialog, before the folding ends.
    // Were it still set, the next Back would go to the menu and not to the dialog.
    EXPECT_FALSE(StartupHooks::instance().settingsPanelShown()) << "Back now closes the quit dialog";
    frame(12);
    expectClosed(*setup, "after the exit");
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(IngameSetupTest, TheButtonsShowTheSwitchesAsTheLevelStartsAndTurnThemOver) {
    struct Case {
        bool sound, music;
        int soundFrame, musicFrame;
        std::vector<std::string> afterTaps;
    };
    // Each tap turns a switch over, so the expected entries are the opposites of the starting
    // state. With sound off and music on, the frames start at 1 and 0, the taps record "sound on"
    // and "music off", and the frames end at 0 and 1.
    const std::vector<Case> cases = {
        {true, true, 0, 0, {"sound off", "music off"}},
        {false, true, 1, 0, {"sound on", "music off"}},
        {false, false, 1, 1, {"sound on", "music on"}},
    };
    for (const auto& c : cases) {
        SoundManager::setSoundEnabled(c.sound);
        SoundManager::setMusicEnabled(c.music);
        // Emptied after the two setters and before the taps, so that only the taps are counted.
        // The menu is built after the setters as well, because it has to show the state it finds
        // at the start.
        switches.clear();
        auto setup = menu();
        EXPECT_EQ(SoundSwitches::frameOf(*setup, "BTN_SOUND"), c.soundFrame) << c.sound;
        EXPECT_EQ(SoundSwitches::frameOf(*setup, "BTN_MUSIC"), c.musicFrame) << c.music;
        setup->onTouchHeader("BTN_SOUND");
        setup->onTouchHeader("BTN_MUSIC");
        EXPECT_EQ(switches, c.afterTaps);
        EXPECT_EQ(SoundSwitches::frameOf(*setup, "BTN_SOUND"), 1 - c.soundFrame);
        EXPECT_EQ(SoundSwitches::frameOf(*setup, "BTN_MUSIC"), 1 - c.musicFrame);
        setup->removeFromParent(true);
    }
}

TEST_F(IngameSetupTest, DestroyingTheOpenMenuClearsTheBackKeysFlag) {
    auto setup = menu();
    setup->onTouchHeader("BTN_PAUSEDMENU");
    frame(10);
    // Removed while open, without any closing step first, so the destruction itself must clear the
    // static flag and stop the menu listening for the event sent below.
    setup->removeFromParent(true);
    EXPECT_FALSE(IngameSetup::isShow);
    VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::CLOSE_SETENG);  // heard by nobody
}

TEST_F(IngameSetupTest, TheBrowserMenuStartsAtItsFirstStateAndArmsFullScreenOnAPress) {
    // Set before the menu is built, because this choice decides which layout it plays:
    // "MENU_SETUP", which rests at its start label and not at "pause1".
    Config::isSocialGUI = true;
    Config::stage = std::make_shared<vexel::NativeStage>(768, 1024);
    auto setup = menu();
    EXPECT_EQ(setup->dialogKey, "MENU_SETUP");
    EXPECT_EQ(setup->curFrame(), setup->layout()->labelFrame(IngameSetup::KEY_START));
    setup->onTouchHeader("BTN_PAUSEDMENU");
    frame(10);
    const auto button = setup->part("BTN_FULLSCREEN")->localToGlobal({0, 0});
    // Press and release are sent separately, so the armed state can be seen between them;
    // onTouchHeader() alone would not show it.
    stage->touchProcessor().touchBegan(1, button.x, button.y);
    EXPECT_TRUE(FullscreenButtonHandler::isArmed()) << "the switch waits for the next release";
    stage->touchProcessor().touchEnded(1, button.x, button.y);
    Config::isSocialGUI = false;
}

// Runs the browser strip on the same hooks and layouts. The browser switch is set after the base
// SetUp and cleared before the base TearDown, so it does not reach the tests of the phone menu.
class IngameSetupSNTest : public IngameSetupTest {
protected:
    void SetUp() override {
        IngameSetupTest::SetUp();
        Config::isSocialGUI = true;
    }
    void TearDown() override {
        Config::isSocialGUI = false;
        IngameSetupTest::TearDown();
    }
    std::shared_ptr<IngameSetupSN> strip() {
        auto panel = onStage(std::make_shared<IngameSetupSN>());
        frame(3);
        return panel;
    }
};

TEST_F(IngameSetupSNTest, TheStripShowsTheLanguageAndTheLogOutOnlyOnline) {
    struct Case {
        bool online;
        const char* language;
        int languageFrame;
    };
    // Offline with "ru" gives language frame 1 and no log-out part at all; online with "eng" gives
    // frame 0 and the part. Both values are set before strip(), since the panel reads them as it
    // is built.
    for (const Case& c : {Case{false, "ru", 1}, Case{true, "eng", 0}}) {
        Config::setIsOnline(c.online);
        language = c.language;
        auto panel = strip();
        EXPECT_EQ(static_cast<bool>(panel->part("BTN_FB_LOGOUT")), c.online) << c.online;
        EXPECT_EQ(SoundSwitches::frameOf(*panel, "BTN_LANGUAGE"), c.languageFrame) << c.language;
        panel->removeFromParent(true);
    }
    Config::setIsOnline(false);
}

TEST_F(IngameSetupSNTest, TheStripTogglesSoundAndOpensTheQuitDialogWithoutStateOfItsOwn) {
    SoundManager::setSoundEnabled(false);
    auto panel = strip();
    EXPECT_EQ(SoundSwitches::frameOf(*panel, "BTN_SOUND"), 1);
    panel->onTouchHeader("BTN_SOUND");
    panel->onTouchHeader("BTN_EXIT");
    EXPECT_EQ(switches, (std::vector<std::string>{"sound on"}));
    EXPECT_EQ(opened, (std::vector<std::string>{"SHOW_QUIT"}));
    // Unlike the menu, the strip has nothing to unfold, so using its buttons must leave the shared
    // open flag down.
    EXPECT_FALSE(IngameSetup::isShow);
}

TEST_F(IngameSetupSNTest, TheFullScreenButtonFollowsTheWindowAndCarriesItsTooltipOffThePhones) {
    Config::isMobile = false;
    texts["tooltip_fullscreen"] = "Full screen";
    texts["tooltip_fullscreen2"] = "Fill the screen";
    Config::stage = std::make_shared<vexel::NativeStage>(768, 1024);
    Config::stage->setDisplayState(vexel::StageDisplayState::FullScreen);
    auto panel = strip();
    EXPECT_EQ(SoundSwitches::frameOf(*panel, "BTN_FULLSCREEN"), 1) << "full screen shows frame 1";
    Config::stage->setDisplayState(vexel::StageDisplayState::Normal);
    // The window state changes while the strip is already standing; placing the strip again is the
    // step after which the button must show the new state.
    panel->setPositionForDialog();
    EXPECT_EQ(SoundSwitches::frameOf(*panel, "BTN_FULLSCREEN"), 0) << "placed again in the normal state";
    // The registry identifies a button by its address, so this pointer is used for comparison
    // alone.
    const auto* button = panel->part("BTN_FULLSCREEN").get();
    bool tipped = false;
    for (const auto& entry : Tooltip::registry())
        if (entry.displayObject == button)
            tipped = entry.tipTitle == "Full screen" && entry.tipText == "Fill the screen";
    EXPECT_TRUE(tipped);
    panel->removeFromParent(true);
    EXPECT_TRUE(Tooltip::registry().empty()) << "the strip takes its tooltips with it";
}

}  // namespace
}  // namespace nestora::test
