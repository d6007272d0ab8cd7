// The login and log-out controls on their built layouts: the first-connect bonus, the network
// menu's parts, visibility and folding, the menu button, the map's connect sign and the
// connect dialog's outcome.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/figures/BalanceData.h"
#include "game/gui/dialogs/FrameLayout.h"
#include "game/gui/dialogs/MenuFbConnect.h"
#include "game/gui/dialogs/elements/BtnFbLogout.h"
#include "game/gui/social/BtnSocial.h"
#include "game/gui/social/FbConectMap.h"
#include "game/gui/social/FbConected.h"
#include "game/gui/social/MenuSocial.h"
#include "game/net/socialapi/KroSocApi.h"
#include "game/net/socialapi/Managers/MobileApiManager.h"
#include "game/net/socialapi/NetworkEvent.h"
#include "game/utils/SharedManager.h"
#include "tests/game/map/MapFixture.h"

namespace nestora::test {
namespace {

// Runs the login controls on the layouts the build writes to the binary directory, so these tests
// need the built assets. Network events travel over KroSocApi's dispatcher and game events over
// the global one; the helpers social() and bus() keep the two apart.
class LoginControlsTest : public MapFixture {
protected:
    void SetUp() override {
        MapFixture::SetUp();
        // Five layouts in two orientations, so ten files are read before each test.
        for (const char* name : {"FB_CONNECT", "MENU_SOCIAL", "BTN_SOCIAL", "FBCONNECT_MAP", "BTN_FB_LOGOUT"})
            for (const char* variant : {"_V", "_H"}) loadBuiltLayout(std::string(name) + variant);
        for (const char* name : {"BTN_VK", "BTN_OD", "BTN_MM", "BTN_FB", "COINS", "MOB_SHADOW_COIN",
                                 "MENU_SOCIAL_BODY", "BTN_SOCIAL_BODY", "FBCONNECT_SIGN", "FB_CONNECT_BODY",
                                 "FB_CONNECT_PANEL_BODY", "BTN_CLOSE_BODY", "BTN_BLUE_4", "BTN_CYAN_1"})
            pictures[name] = "gui";
        // A login button's press reaches the login manager, which needs a network code it knows.
        MobileApiManager::hooks().isInternet = [this] {
            ++loginAttempts;
            return false;
        };
        MobileApiManager::hooks().openNoConnectionDialog = [] {};
    }
    // A failed assertion leaves only this helper, so the loop in SetUp goes on to the next layout;
    // gtest then skips the test body because set-up failed.
    void loadBuiltLayout(const std::string& name) {
        const auto file =
            std::filesystem::path(NESTORA_BINARY_DIR) / "assets/anim_mob/gui" / (name + ".json");
        std::ifstream in(file);
        ASSERT_TRUE(in) << file;
        addLayout(name, nlohmann::json::parse(in));
    }
    // Makes a panel, puts it on the stage and runs enough frames for its opening to come to rest.
    // Anything the panel reads while it is being built, such as the online state or the network,
    // has to be set before this call.
    template <class T>
    std::shared_ptr<T> built(int frames = 40) {
        auto panel = onStage(std::make_shared<T>());
        frame(frames);
        return panel;
    }
    // False for a part that was not built as well as for one that is hidden. Where the difference
    // matters the tests ask part() directly.
    static bool shown(const BaseConstructor& panel, const std::string& name) {
        auto part = panel.part(name);
        return part && part->visible();
    }
    // Leaves the stored id of an earlier login under "soc_<code>_id", which marks that network as
    // used before.
    static void connectedBefore(const std::string& code) {
        SharedManager::setSettingOfflineData("soc_" + code + "_id", "1001");
    }
    static void social(const std::string& type) { KroSocApi::GLOBAL_DISPATCHER().dispatchEventWith(type); }
    static void bus(const std::string& type) {
        VexelGlobalEventDispatcher::instance().dispatchEventWith(type);
    }

    int loginAttempts = 0;
};

TEST_F(LoginControlsTest, ANetworkUsedBeforeShowsNoCoinsAndNoPriceTheOthersShowTheBonus) {
    connectedBefore(KroSocApi::VKM);
    // Set before the panel is built, since the price label is expected to carry this number as its
    // text.
    BalanceData::firstConnectBonus = 777;
    auto panel = built<FbConected>();
    // The suffix ties a coin, its shadow and its price to one network button; number 2 belongs to
    // VK, the network marked as used above.
    for (const char* part : {"COINS__2", "MOB_SHADOW_COIN__2", "TEXT_PRICE__2"})
        EXPECT_FALSE(shown(*panel, part)) << part << " beside VK";
    for (const char* part : {"COINS__1", "MOB_SHADOW_COIN__1", "TEXT_PRICE__1", "COINS__3", "TEXT_PRICE__3"})
        EXPECT_TRUE(shown(*panel, part)) << part;
    EXPECT_EQ(textOf(*panel, "TEXT_PRICE__3"), "777");
}

TEST_F(LoginControlsTest, ThePanelBuildsTheNetworkButtonsButNotTheConnectDialogsControlsTheDialogKeeps) {
    const char* networks[] = {"BTN_MM",       "BTN_VK",        "BTN_OD",
                              "TEXT_CONNECT", "TEXT_CONNECT2", "FB_CONNECT_PANEL_BODY"};
    // The dialog's plate reaches down under its state buttons: without them it ends in an empty band.
    const char* dialogControls[] = {"BTN_CLOSE_BODY", "BTN_BLUE_4", "BTN_BLUE_4__2",
                                    "BTN_BLUE_4__3",  "BTN_CYAN_1", "FB_CONNECT_BODY"};
    auto panel = built<FbConected>();
    for (const char* part : networks) EXPECT_TRUE(shown(*panel, part)) << part;
    // Checked with part() and not shown(), because these controls must be absent from the panel
    // and not merely invisible.
    for (const char* part : dialogControls) EXPECT_FALSE(panel->part(part)) << part << " in the panel";

    auto dialog = onStage(std::make_shared<MenuFbConnect>());
    // Unlike the panels, the dialog has to be started before it plays.
    dialog->start();
    frame(60);
    for (const char* part : dialogControls) EXPECT_TRUE(shown(*dialog, part)) << part << " in the dialog";
    EXPECT_FALSE(dialog->part("FB_CONNECT_PANEL_BODY")) << "the panel's plate in the dialog";
}

TEST_F(LoginControlsTest, TheMapHoldsOneConnectSignOneNetworkMenuAndOneMenuButtonInEachOrientation) {
    // The map's menu nests the indicator panel: a control in both layouts stands twice on the map.
    for (const char* variant : {"_V", "_H"}) {
        // Counts are summed over both layouts for one orientation and begin anew for the other. A
        // control missing from both reads 0 and one placed in both reads 2, so the check for 1
        // catches either mistake.
        std::map<std::string, int> count;
        for (const char* layout : {"MENU_MAP", "MAP_INDIKATORS1"}) {
            std::ifstream in(std::filesystem::path(NESTORA_BINARY_DIR) / "assets/anim_mob/gui" /
                             (std::string(layout) + variant + ".json"));
            ASSERT_TRUE(in) << layout << variant;
            const auto built = nlohmann::json::parse(in);
            // Each entry is an object keyed by the control's name, so its key alone is counted and
            // its placement is ignored.
            for (const auto& entry : built["data"]["1"])
                for (const auto& [name, where] : entry.items()) ++count[name];
        }
        for (const char* control : {"FBCONNECT_MAP", "MENU_SOCIAL", "BTN_SOCIAL"})
            EXPECT_EQ(count[control], 1) << control << variant;
    }
}

TEST_F(LoginControlsTest, ALanguageChangeRelabelsTheConnectTexts) {
    auto panel = built<FbConected>();
    // Changed after the panel was built, so the new words can reach the labels only through the
    // language event.
    texts["TEXT_CONNECT"] = "Log in";
    texts["TEXT_CONNECT2"] = "Play with friends";
    bus(EngineEvents::CHANGE_LANGUAGE);
    EXPECT_EQ(textOf(*panel, "TEXT_CONNECT"), "Log in");
    EXPECT_EQ(textOf(*panel, "TEXT_CONNECT2"), "Play with friends");
    // The local pointer still holds the panel after this call, so the event below finds the object
    // alive but no longer subscribed.
    panel->destructor();
    texts["TEXT_CONNECT"] = "later";
    bus(EngineEvents::CHANGE_LANGUAGE);  // nothing listens any more
}

TEST_F(LoginControlsTest, ANetworkButtonOfThePanelLogsInToItsNetwork) {
    auto panel = built<FbConected>();
    std::vector<std::string> starts;
    // Reads the network at the moment the transmission starts, so the button must have chosen its
    // network before the login announces itself.
    auto sub = KroSocApi::GLOBAL_DISPATCHER().addEventListener(
        NetworkEvent::START_TRANSMISSION,
        [&](const GameEvent&) { starts.push_back(MobileApiManager::network); });
    panel->onTouchHeader("BTN_OD");
    EXPECT_EQ(starts, (std::vector<std::string>{"okm"}));
    panel->onTouchHeader("TEXT_CONNECT");
    EXPECT_EQ(starts.size(), 1u) << "a text is no button";
}

TEST_F(LoginControlsTest, AfterAFirstConnectTheMenuBuildsNeitherItsConnectTextsNorItsCoins) {
    // Recorded before the menu is made, because what is tested is which parts get built.
    player().setFirstConnect();
    auto menu = built<MenuSocial>();
    bus(EngineEvents::SHOW_SOCIAL_MENU);
    frame(20);
    EXPECT_FALSE(menu->part("TEXT_CONNECT"));
    EXPECT_TRUE(menu->part("TEXT_PRICE__1")) << "the numbered prices follow their network";
    EXPECT_TRUE(menu->part("BTN_VK"));
}

TEST_F(LoginControlsTest, AMenuMadeOnlineStaysHiddenWithoutNetworkButtons) {
    // The online state is set before the menu exists, so no network event is needed to hide it.
    Config::setIsOnline(true);
    auto menu = built<MenuSocial>();
    EXPECT_FALSE(menu->visible());
    for (const char* button : {"BTN_VK", "BTN_OD", "BTN_MM"}) EXPECT_FALSE(menu->part(button)) << button;
    bus(EngineEvents::SHOW_SOCIAL_MENU);
    frame(20);
    EXPECT_FALSE(menu->isOpen()) << "a hidden menu does not fold";
}

TEST_F(LoginControlsTest, TwoTapsOnTheMenuButtonFoldTheMenuOutAndBackIn) {
    // Neither object is handed the other, so a tap on the button has to reach the menu without a
    // direct link between them.
    auto menu = built<MenuSocial>();
    auto button = built<BtnSocial>();
    ASSERT_TRUE(menu->visible());
    // Frame numbers are looked up by label, so a layout with different timing does not break the
    // test.
    const int start = menu->layout()->labelFrame(MenuSocial::KEY_START);
    EXPECT_EQ(menu->curFrame(), start);
    button->onTouchHeader(BtnSocial::BODY);
    frame(20);
    EXPECT_TRUE(menu->isOpen());
    // Folded out, the menu rests on the pause label; the second tap plays on from there.
    EXPECT_EQ(menu->curFrame(), menu->layout()->labelFrame(BaseConstructor::KEY_PAUSE));
    button->onTouchHeader(BtnSocial::BODY);
    frame(20);
    EXPECT_FALSE(menu->isOpen());
    EXPECT_EQ(menu->curFrame(), start) << "folded in: through \"finish\" back to \"start\"";
}

TEST_F(LoginControlsTest, ALoginUnderWayHidesTheMenuAndItsEndShowsItWhileOffline) {
    auto menu = built<MenuSocial>();
    social(NetworkEvent::START_TRANSMISSION);
    EXPECT_FALSE(menu->visible());
    // Sent while the menu is hidden, so it must have no effect on the folding.
    bus(EngineEvents::SHOW_SOCIAL_MENU);
    EXPECT_FALSE(menu->isOpen());
    social(NetworkEvent::STOP_TRANSMISSION);
    EXPECT_TRUE(menu->visible());
    bus(EngineEvents::SHOW_SOCIAL_MENU);
    EXPECT_TRUE(menu->isOpen()) << "back, it folds again";
    social(NetworkEvent::START_TRANSMISSION);
    // The online state changes before the end of the transmission is announced, because the menu
    // decides at that event whether to come back. In the other order it would still find the
    // player offline and show itself.
    Config::setIsOnline(true);
    social(NetworkEvent::STOP_TRANSMISSION);
    EXPECT_FALSE(menu->visible()) << "logged in: it stays away";
}

TEST_F(LoginControlsTest, TheLogOutButtonOfOdnoklassnikiBuildsItsBadgeAndVksOnly) {
    // The network is chosen before the button is built, since it decides which badges are made.
    MobileApiManager::network = "okm";
    auto button = built<BtnFbLogout>();
    EXPECT_EQ(button->activeBadge(), "BTN_OD");
    EXPECT_TRUE(button->part("BTN_OD"));
    EXPECT_TRUE(button->part("BTN_VK"));
    EXPECT_FALSE(button->part("BTN_FB"));
    EXPECT_FALSE(button->part("BTN_MM"));
}

TEST_F(LoginControlsTest, TheMapSignVanishesOnceOnlineAndComesBackFromFrameOneAfterALogOut) {
    auto sign = built<FbConectMap>();
    const int pause = sign->layout()->labelFrame(BaseConstructor::KEY_PAUSE);
    ASSERT_EQ(sign->curFrame(), pause);
    ASSERT_TRUE(sign->part("FBCONNECT_SIGN"));
    Config::setIsOnline(true);
    // The sign is told by this event; the online state is already set when it arrives, and the
    // log-out below keeps the same order.
    social(NetworkEvent::API_READY);
    frame(30);
    EXPECT_TRUE(sign->isEmptied());
    // An emptied sign stands one frame before the end of its timeline with no children left, yet
    // the object itself stays and can start again.
    EXPECT_EQ(sign->curFrame(), sign->totalFrame - 1);
    EXPECT_EQ(sign->dialog()->numChildren(), 0);

    Config::setIsOnline(false);
    social(NetworkEvent::LOGOUT);
    // Read before another frame runs, so the restart happens within the event itself.
    EXPECT_EQ(sign->curFrame(), 1) << "starts again at frame 1";
    frame(30);
    EXPECT_EQ(sign->curFrame(), pause);
    EXPECT_TRUE(sign->part("FBCONNECT_SIGN"));
    EXPECT_FALSE(sign->isEmptied());
}

TEST_F(LoginControlsTest, ASignMadeWhileOnlinePlaysOutAtOnce) {
    Config::setIsOnline(true);
    // No network event is sent here: the sign has to see the online state by itself. The sixty
    // frames cover the opening and the play-out together.
    auto sign = built<FbConectMap>(60);
    EXPECT_TRUE(sign->isEmptied());
    EXPECT_EQ(sign->dialog()->numChildren(), 0);
}

// One row of the connect dialog test: the player's isNewLoc flag and the state label the dialog
// must end in. The name becomes part of the test's name, so it may hold only letters and digits.
struct ConnectDialogCase {
    const char* name;
    bool newLocation;
    const char* endsIn;
};

class ConnectDialogTest : public LoginControlsTest,
                          public ::testing::WithParamInterface<ConnectDialogCase> {};

TEST_P(ConnectDialogTest, TheConnectDialogEndsInItsStateOfTheUsersProgress) {
    // Set before the dialog starts, as it selects the end state: false leads to "menu", true to
    // "pause_2".
    player().isNewLoc = GetParam().newLocation;
    auto dialog = onStage(std::make_shared<MenuFbConnect>());
    dialog->start();
    frame(60);
    EXPECT_EQ(dialog->stateShown(), GetParam().endsIn);
    EXPECT_EQ(loginAttempts, 0) << "the dialog makes no login call";
    // A round trip through the states: this button leads to "stop_2", and BTN_CYAN_1 from there
    // back to the end state of the row.
    dialog->onTouchHeader("BTN_BLUE_4");
    frame(30);
    EXPECT_EQ(dialog->stateShown(), "stop_2");
    dialog->onTouchHeader("BTN_CYAN_1");
    frame(60);
    EXPECT_EQ(dialog->stateShown(), GetParam().endsIn) << "connecting again ends as before";
}

// The last argument names the runs after their rows, so a failure reads "Menu" or
// "AfterANewLocation" instead of an index.
INSTANTIATE_TEST_SUITE_P(Progress, ConnectDialogTest,
                         ::testing::Values(ConnectDialogCase{"Menu", false, "menu"},
                                           ConnectDialogCase{"AfterANewLocation", true, "pause_2"}),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace nestora::test

namespace nestora::test {
namespace {
TEST_F(LoginControlsTest, ATapOnTheMenuButtonsBodyFoldsTheMenuOut) {
    auto menu = built<MenuSocial>();
    auto button = built<BtnSocial>();
    auto part = button->part(BtnSocial::BODY);
    ASSERT_TRUE(part);
    // The tap goes through the stage at the body's own origin, so the hit test is covered too; the
    // other menu button tests call the handler directly. The origin must therefore lie on the
    // touchable area of the body.
    const auto at = part->localToGlobal({0, 0});
    tap(at.x, at.y);
    frame(20);
    EXPECT_TRUE(menu->isOpen()) << at.x << "," << at.y;
}
}  // namespace
}  // namespace nestora::test
