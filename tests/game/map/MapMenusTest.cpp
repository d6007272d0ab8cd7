/*
 * Tests the panels that lie over the saga map, using small layouts made up in the tests: the
 * button panel, the settings panel with its log-out button, and the connection icon. A test
 * usually sets the player, Config or network state first, then lets built() put a panel on the
 * stage and run its frames, and reads the parts back by name. Presses are made by calling
 * onTouchHeader() with a part's name, and their effects show up in recording hooks, global events
 * or the shared state. That state is static and outlives a panel, so several tests put it back at
 * their end.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "game/events/EngineEvents.h"
#include "game/gui/dialogs/elements/BtnFbLogout.h"
#include "game/gui/map/MapIndicators.h"
#include "game/gui/map/MapMenu.h"
#include "game/gui/map/MapSetup.h"
#include "game/gui/tooltip/Tooltip.h"
#include "game/mobile/GameScreen.h"
#include "game/mobile/StartupHooks.h"
#include "game/net/socialapi/KroSocApi.h"
#include "game/net/socialapi/Managers/MobileApiManager.h"
#include "game/net/socialapi/NetworkEvent.h"
#include "game/utils/CorvaCoreMobile.h"
#include "game/utils/SoundManager.h"
#include "tests/game/map/MapFixture.h"

namespace nestora::test {
namespace {

// The layouts registered in SetUp() are defaults. A test that needs other parts or scales
// registers the same layout name again before it builds the panel.
class MapMenusTest : public MapFixture {
protected:
    void SetUp() override {
        MapFixture::SetUp();
        for (const char* name :
             {"BTN_PITOMNIK", "BTN_RING_ICON", "BTN_MAILS", "ANIMATED_TABLE", "BTN_SHOP", "BTN_PAUSEDMENU",
              "BTN_PAUSE_MENUCLOSE", "BTN_SOUND", "BTN_MUSIC", "WIFI_ICON"})
            pictures[name] = "gui";
        // Two frames each, numbered 0 and 1 by currentFrame(): the tests expect 1 for sound off or
        // no connection, and 0 otherwise.
        for (const char* clip : {"BTN_SOUND", "BTN_MUSIC", "WIFI_ICON"}) clipFrames[clip] = 2;
        addLayout("MAP_INDIKATORS1_V",
                  layoutOf(2,
                           same(2, {at("BTN_PITOMNIK", -300, 200), at("BTN_RING_ICON", 300, 200),
                                    at("BTN_MAILS", -300, 100), at("ANIMATED_TABLE", 0, 100),
                                    at("BTN_SHOP", 300, 100)}),
                           {{"pause", 2}}));
        // Each button is placed in all fourteen frames, so when a test finds one hidden, the panel
        // has hidden it and not the layout. The panel rests folded at "pause", frame 1, and opens
        // towards "pause2", frame 8.
        addLayout("MAP_SETUP_V", layoutOf(14,
                                          same(14, {at("BTN_PAUSE_MENUCLOSE"), at("BTN_PAUSEDMENU"),
                                                    at("BTN_SOUND", 0, -100), at("BTN_MUSIC", 0, -200)}),
                                          {{"pause", 1}, {"pause2", 8}, {"repeat", 14}}));
        addLayout("MENU_MAP_V", layoutOf(1, same(1, {at("WIFI_ICON", -340, 470)}), {{"finish", 1}}));
        // Keys are recorded in place of opening a dialog, so a test can compare the exact list of
        // requests.
        ScreenSources::get().openDialog = [this](const std::string& key) { opened.push_back(key); };
        ScreenSources::get().setSoundEnabled = [this](bool on) { soundSwitches.push_back(on); };
    }
    // The sound switch is static. It is turned on again here, so a test that stops early with
    // sound off does not pass that on to the next one.
    void TearDown() override {
        SoundManager::setSoundEnabled(true);
        MapFixture::TearDown();
    }
    // Twenty frames are more than the longest layout here, which has fourteen, so the panel has
    // time to settle. It stays on the stage until the caller removes it, which the tests do before
    // building another of the same kind in a loop.
    template <class T>
    std::shared_ptr<T> built() {
        auto panel = onStage(std::make_shared<T>());
        frame(20);
        return panel;
    }
    // False for a hidden part and for an absent one alike; a test that must tell them apart looks
    // at part() directly.
    static bool shown(const BaseConstructor& panel, const std::string& name) {
        auto part = panel.part(name);
        return part && part->visible();
    }
    // Gives -1 when the part is absent or its object is no FrameClip, which cannot be mistaken for
    // the first frame, 0.
    static int clipFrame(const BaseConstructor& panel, const std::string& name) {
        auto part = panel.part(name);
        auto clip = part ? std::dynamic_pointer_cast<vexel::FrameClip>(part->object()) : nullptr;
        return clip ? clip->currentFrame() : -1;
    }

    std::vector<std::string> opened;
    std::vector<bool> soundSwitches;
};

// The nursery button appears at level 9 and the wheel at level 10, so levels 8, 9 and 10 cover
// both sides of each limit. The first is judged by visibility, the second by whether the part
// exists at all.
TEST_F(MapMenusTest, ThePetAndWheelButtonsFollowThePlayersLevel) {
    struct Case {
        int level;
        bool pet, wheel;
    };
    for (const Case& c : {Case{8, false, false}, Case{9, true, false}, Case{10, true, true}}) {
        player().setLevel(c.level);
        auto panel = built<MapIndicators>();
        EXPECT_EQ(shown(*panel, "BTN_PITOMNIK"), c.pet) << "level " << c.level;
        EXPECT_EQ(static_cast<bool>(panel->part("BTN_RING_ICON")), c.wheel) << "level " << c.level;
        panel->removeFromParent(true);
    }
}

TEST_F(MapMenusTest, OffThePhonesTheShopAndPetButtonsCarryTheirTooltipsUntilThePanelGoes) {
    texts["tooltip_shop"] = "Shop";
    texts["tooltip_shop_description"] = "Coins and boosters";
    texts["tooltip_tamagotchi"] = "Nursery";
    texts["tooltip_tamagotchi_description"] = "Visit your chick";
    // At level 9 the nursery button is shown and the wheel is not there yet, so exactly two
    // tooltips are expected.
    player().setLevel(9);
    Config::isMobile = false;
    auto panel = built<MapIndicators>();
    std::vector<std::string> tips;
    for (const auto& entry : Tooltip::registry()) tips.push_back(entry.tipTitle + " / " + entry.tipText);
    // Sorted so that the check does not depend on the order in which the tips were registered.
    std::sort(tips.begin(), tips.end());
    EXPECT_EQ(tips, (std::vector<std::string>{"Nursery / Visit your chick", "Shop / Coins and boosters"}));
    // The address is compared, so the tip must hang on this panel's own shop part and not merely
    // carry the right text.
    const auto* shop = panel->part("BTN_SHOP").get();
    EXPECT_TRUE(std::any_of(Tooltip::registry().begin(), Tooltip::registry().end(),
                            [shop](const ToolTipInfo& e) { return e.displayObject == shop; }));
    panel->removeFromParent(true);
    EXPECT_TRUE(Tooltip::registry().empty());

    Config::isMobile = true;
    auto phone = built<MapIndicators>();
    EXPECT_TRUE(Tooltip::registry().empty()) << "no hover on phones";
}

TEST_F(MapMenusTest, OfflineTheMailIsHiddenAndTheShopOpensByKey) {
    auto panel = built<MapIndicators>();
    EXPECT_FALSE(shown(*panel, "BTN_MAILS"));
    // The panel turns the pressed part's name into the dialog key "showBigShop"; the hook records
    // that key.
    panel->onTouchHeader("BTN_SHOP");
    EXPECT_EQ(opened, (std::vector<std::string>{"showBigShop"}));
}

TEST_F(MapMenusTest, TheMapComingBackWithoutThePreloaderKeepsOneMenu) {
    auto root = onStage(std::make_shared<GameScreen>());
    // Counts direct children of the screen that are a MapMenu, so a second menu left beside the
    // first would give 2.
    const auto menus = [&] {
        return std::count_if(root->children().begin(), root->children().end(), [](const auto& child) {
            return std::dynamic_pointer_cast<MapMenu>(child) != nullptr;
        });
    };
    root->showMap();
    frame(2);
    root->showMap();  // as after a login, which rebuilds the map in place
    frame(2);
    EXPECT_EQ(menus(), 1);
}

TEST_F(MapMenusTest, TheSaleSignStandsWhileTheSaleRunsAndOpensItsOffer) {
    auto without = built<MapIndicators>();
    EXPECT_FALSE(without->part("ANIMATED_TABLE"));
    without->removeFromParent(true);
    // Both values are set before the panel is built. The flag goes with the offer: pressing the
    // sign is then expected to ask for "LONG_TIME_NOT_BUY".
    Config::saleTime = 600;
    Config::longTimeNotBuy = true;
    auto panel = built<MapIndicators>();
    ASSERT_TRUE(panel->part("ANIMATED_TABLE"));
    panel->onTouchHeader("ACTION_TABLE_BODY");
    EXPECT_EQ(opened, (std::vector<std::string>{"LONG_TIME_NOT_BUY"}));
    // saleTime is still 600 at this point, so it is the event that takes the sign off the standing
    // panel, without a rebuild.
    VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::FINISH_TIME_SALE);
    EXPECT_FALSE(panel->part("ANIMATED_TABLE"));
    Config::saleTime = -1;
    Config::longTimeNotBuy = false;
}

TEST_F(MapMenusTest, BackClosesOpenSettingsOnlyAndSoundOffIsKept) {
    // Set before the panel is built, because the sound button must pick its frame from the state
    // it finds. The music button stays at 0, which shows that the two switches are separate.
    SoundManager::setSoundEnabled(false);
    auto setup = built<MapSetup>();
    EXPECT_EQ(clipFrame(*setup, "BTN_SOUND"), 1) << "sound off shows frame 1";
    EXPECT_EQ(clipFrame(*setup, "BTN_MUSIC"), 0);
    auto& hooks = StartupHooks::instance();
    EXPECT_FALSE(hooks.settingsPanelShown()) << "closed: Back goes on to its other actions";
    setup->onTouchHeader("BTN_PAUSEDMENU");
    frame(10);
    EXPECT_TRUE(MapSetup::isShowed);
    EXPECT_TRUE(hooks.settingsPanelShown()) << "open: Back sends closeSeteng";
    EXPECT_FALSE(shown(*setup, "BTN_PAUSEDMENU"));
    // The same event that Back sends while the settings are open; it must fold the panel just as a
    // press on its close button would.
    VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::CLOSE_SETENG);
    frame(10);
    EXPECT_FALSE(MapSetup::isShowed);
    EXPECT_TRUE(shown(*setup, "BTN_PAUSEDMENU"));
    EXPECT_FALSE(shown(*setup, "BTN_PAUSE_MENUCLOSE"));
    // Sound was off, so this press turns it on and the hook hears a single true. The direct call
    // at the start of the test leaves no entry in the list.
    setup->onTouchHeader("BTN_SOUND");
    EXPECT_EQ(clipFrame(*setup, "BTN_SOUND"), 0);
    EXPECT_EQ(soundSwitches, (std::vector<bool>{true}));
}

// The wobble keeps the scale a button had when it was registered: the folded buttons rest at half
// size then, so only the open and close buttons wobble and the open menu shows the others whole.
TEST_F(MapMenusTest, OnlyTheSettingsOpenAndCloseButtonsWobble) {
    // The values are percentages: 50 gives the scale 0.5 that is checked below.
    const Json half = {{"XS", 50}, {"YS", 50}};
    std::vector<std::vector<Json>> frames;
    for (int f = 1; f <= 14; ++f) {
        // Frames 8 to 13 are open and whole; 1 to 7 and the last, 14, are folded. f starts at 1 to
        // match the numbering of the labels.
        const bool open = f >= 8 && f < 14;
        const Json scale = open ? Json::object() : half;
        frames.push_back({at("BTN_PAUSE_MENUCLOSE"), at("BTN_PAUSEDMENU"), at("BTN_SOUND", 0, -100, scale),
                          at("BTN_MUSIC", 0, -200, scale)});
    }
    addLayout("MAP_SETUP_V", layoutOf(14, frames, {{"pause", 1}, {"pause2", 8}, {"repeat", 14}}));
    auto setup = built<MapSetup>();
    std::vector<std::string> wobbling;
    for (const auto& entry : effects)
        if (entry.rfind("jelly:", 0) == 0) wobbling.push_back(entry);
    // In byte order 'D' comes before '_', so BTN_PAUSEDMENU sorts ahead of BTN_PAUSE_MENUCLOSE in
    // the expected list.
    std::sort(wobbling.begin(), wobbling.end());
    EXPECT_EQ(wobbling, (std::vector<std::string>{"jelly: BTN_PAUSEDMENU", "jelly: BTN_PAUSE_MENUCLOSE"}));
    EXPECT_DOUBLE_EQ(setup->part("BTN_SOUND")->scaleX(), 0.5) << "folded";
    setup->onTouchHeader("BTN_PAUSEDMENU");
    frame(10);
    EXPECT_DOUBLE_EQ(setup->part("BTN_SOUND")->scaleX(), 1) << "the open menu shows its buttons whole";
    EXPECT_DOUBLE_EQ(setup->part("BTN_MUSIC")->scaleY(), 1);
}

TEST_F(MapMenusTest, TheConnectionIconFollowsTheNetworkAndTheStageSize) {
    struct Case {
        const char* network;
        bool reachable;
        double width, height;
        bool visible;
        int frame;
        double scale;
    };
    // Without a network the icon is hidden even when the connection is up. The last row doubles
    // the 768 x 1024 stage, so the scale becomes 1536 / 768 = 2.
    const Case cases[] = {{"", true, 768, 1024, false, 0, 1},
                          {"vk", false, 768, 1024, true, 1, 1},
                          {"vk", true, 1536, 2048, true, 0, 2}};
    for (const Case& c : cases) {
        KroSocApi::network = c.network;
        Config::stageWidth = c.width;
        Config::stageHeight = c.height;
        auto menu = built<MapMenu>();
        ASSERT_TRUE(menu->network()) << c.network;
        // The rule reads the reachability last recorded, on every "status_connect".
        CorvaCoreMobile::CONNECT_STATUS = c.reachable;
        KroSocApi::GLOBAL_DISPATCHER().dispatchEventWith(NetworkEvent::STATUS_CONNECT);
        EXPECT_EQ(menu->network()->visible(), c.visible) << c.network;
        if (c.visible) {
            auto clip = std::dynamic_pointer_cast<vexel::FrameClip>(menu->network());
            EXPECT_EQ(clip->currentFrame(), c.frame) << c.network;
        }
        EXPECT_EQ(menu->network()->scaleX(), c.scale) << c.width;
        // The layout puts the icon at -340, but the menu moves it to the left edge: -384 on a
        // stage 768 wide, -768 on one 1536 wide.
        EXPECT_EQ(menu->network()->x(), -c.width / 2);
        menu->removeFromParent(true);
    }
    KroSocApi::network.clear();
}

TEST_F(MapMenusTest, TheLogOutPartsStandOnlyWhileOnlineWithTheirNetworksBadge) {
    for (const char* name : {"BTN_FB_LOGOUT_ADD1", "BTN_VK", "BTN_OD", "BTN_MM", "BTN_FB"})
        pictures[name] = "gui";
    addLayout("MAP_SETUP_V", layoutOf(14,
                                      same(14, {at("BTN_PAUSE_MENUCLOSE"), at("BTN_PAUSEDMENU"),
                                                at("BTN_FB_LOGOUT", 30, -470),
                                                at("BTN_FB_LOGOUT_ADD1", 0, -440), at("BTN_SOUND", 0, -100)}),
                                      {{"pause", 1}, {"pause2", 8}, {"repeat", 14}}));
    addLayout(
        "BTN_FB_LOGOUT_V",
        layoutOf(2, same(2, {at("BTN_VK"), at("BTN_OD"), at("BTN_MM"), at("BTN_FB")}), {{"finish", 2}}));
    // Builds the real log-out button for its one name. The others get null here and still have to
    // appear, as the check on BTN_SOUND shows.
    ScreenSources::get().elementsCreatorGet = [](const std::string& name,
                                                 const std::string&) -> ScreenSources::NodePtr {
        if (name == "BTN_FB_LOGOUT") return std::make_shared<BtnFbLogout>();
        return nullptr;
    };
    int logOuts = 0;
    auto heard = KroSocApi::GLOBAL_DISPATCHER().addEventListener(NetworkEvent::LOGOUT,
                                                                 [&logOuts](const GameEvent&) { ++logOuts; });
    struct Case {
        const char* network;
        bool online;
        const char* badge;  // "" for none
    };
    // The last row is online yet names no badge: on "fb" the BTN_FB part is expected to be missing
    // although the layout places it.
    const Case cases[] = {{"", false, ""},         {"vkm", false, ""},      {"vkm", true, "BTN_VK"},
                          {"okm", true, "BTN_OD"}, {"mmm", true, "BTN_MM"}, {"fb", true, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.network) + (c.online ? " online" : " offline"));
        KroSocApi::network = MobileApiManager::network = c.network;
        Config::setIsOnline(c.online);
        auto setup = built<MapSetup>();
        EXPECT_EQ(static_cast<bool>(setup->part("BTN_FB_LOGOUT_ADD1")), c.online);
        auto holder = setup->part("BTN_FB_LOGOUT");
        // Offline the holder must be null, online it must exist; the assertion also guards the
        // dereference that follows.
        ASSERT_EQ(static_cast<bool>(holder), c.online);
        if (c.online) {
            auto button = std::dynamic_pointer_cast<BtnFbLogout>(holder->object());
            ASSERT_TRUE(button);
            EXPECT_EQ(button->activeBadge(), c.badge);
            // "BTN_VK" stands always; the other badges only for their own network.
            for (const char* badge : {"BTN_VK", "BTN_OD", "BTN_MM", "BTN_FB"})
                EXPECT_EQ(static_cast<bool>(button->part(badge)),
                          std::string(badge) == "BTN_VK" || std::string(badge) == c.badge)
                    << badge;
        }
        EXPECT_TRUE(setup->part("BTN_SOUND")) << "the other parts stand either way";
        setup->removeFromParent(true);
    }
    // Either log-out part leaves the network: the plate of the settings and the badge itself.
    for (const bool onBadge : {false, true}) {
        // Set anew in each pass, because logging out clears the network and the online flag.
        KroSocApi::network = "vkm";
        MobileApiManager::network = "vkm";
        Config::setIsOnline(true);
        auto setup = built<MapSetup>();
        // logOuts runs on through the whole test, so each press is measured against the count just
        // before it and must add exactly one.
        const int before = logOuts;
        if (onBadge) {
            std::dynamic_pointer_cast<BtnFbLogout>(setup->part("BTN_FB_LOGOUT")->object())
                ->onTouchHeader("BTN_VK");
        } else {
            setup->onTouchHeader("BTN_FB_LOGOUT_ADD1");
        }
        EXPECT_EQ(logOuts, before + 1) << onBadge;
        EXPECT_FALSE(Config::isOnline());
        EXPECT_TRUE(KroSocApi::network.empty());
        setup->removeFromParent(true);
    }
    Config::setIsOnline(false);
    KroSocApi::network.clear();
}

}  // namespace
}  // namespace nestora::test
