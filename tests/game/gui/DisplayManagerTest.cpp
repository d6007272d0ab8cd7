// The dialog manager: which key builds what, the keys it refuses or that build nothing, the
// list of open dialogs, the sounds, the Back key and the tutorial gate.

#include <gtest/gtest.h>

#include <algorithm>

#include "game/bonusquests/MenuBonuses.h"
#include "game/dailybonus/DailyBonus.h"
#include "game/figures/UserAmuletes.h"
#include "game/figures/UserBoosters.h"
#include "game/figures/Userlevels.h"
#include "game/friends/mail/MenuNotificationCenter.h"
#include "game/gui/dialogs/MenuAddIcons.h"
#include "game/gui/dialogs/MenuAlert.h"
#include "game/gui/dialogs/MenuAskFriendsMOB.h"
#include "game/gui/dialogs/MenuBetLevelFriend.h"
#include "game/gui/dialogs/MenuBetScoreFriend.h"
#include "game/gui/dialogs/MenuBigShop.h"
#include "game/gui/dialogs/MenuBlockLost.h"
#include "game/gui/dialogs/MenuBonusStore.h"
#include "game/gui/dialogs/MenuBuyAmulet.h"
#include "game/gui/dialogs/MenuBuyBooster.h"
#include "game/gui/dialogs/MenuChoiceSynch.h"
#include "game/gui/dialogs/MenuCityCompleted.h"
#include "game/gui/dialogs/MenuFbConnect.h"
#include "game/gui/dialogs/MenuFriendsNotInGame.h"
#include "game/gui/dialogs/MenuGiveDiscount.h"
#include "game/gui/dialogs/MenuInformation.h"
#include "game/gui/dialogs/MenuLevelFailed.h"
#include "game/gui/dialogs/MenuLevelMission.h"
#include "game/gui/dialogs/MenuNewYearBooster.h"
#include "game/gui/dialogs/MenuNoConnection.h"
#include "game/gui/dialogs/MenuNoLives.h"
#include "game/gui/dialogs/MenuNotEnough.h"
#include "game/gui/dialogs/MenuPetsLost.h"
#include "game/gui/dialogs/MenuPleaseHelp2.h"
#include "game/gui/dialogs/MenuQuit.h"
#include "game/gui/dialogs/MenuShopAmuleth.h"
#include "game/gui/dialogs/MenuStart.h"
#include "game/gui/dialogs/MenuTips.h"
#include "game/gui/dialogs/MenuUnlockBooster.h"
#include "game/gui/dialogs/MenuWon.h"
#include "game/gui/dialogs/MenuYesNo.h"
#include "game/gui/dialogs/OutOfMoves.h"
#include "game/gui/dialogs/PlaceholderDialog.h"
#include "game/gui/fabrics/ElementsCreator.h"
#include "game/mobile/GameScreen.h"
#include "game/mobile/MobilePreloaderVexel.h"
#include "game/tamagotchi/view/MenuChoiceBirds.h"
#include "game/tamagotchi/view/MenuPetsname.h"
#include "game/tamagotchi/view/MenuPitomnikItem.h"
#include "game/tamagotchi/view/TamagotchiView.h"
#include "game/wheel/MenuRing.h"
#include "game/wheel/MenuWonWheel.h"
#include "game/wheel/WheelController.h"
#include "tests/game/gui/DialogsFixture.h"
#include "tests/game/gui/GroupBackEnd.h"

namespace nestora::test {
namespace {

// Opens dialogs by string key through DisplayManager and checks the outcome from outside: the list
// of open dialogs, the children of the stage, the events sent, the sounds and the log. SetUp
// supplies the amulet and wheel data that some keys need before a test body runs. The
// parameterised suites derive from this fixture, so one table row runs as one test with its own
// setup. Opening, closing and timed steps move on through calls to frame, so a check made before
// such a call sees the state that the request itself left behind.
class DisplayManagerTest : public DialogsFixture {
protected:
    // Runs before the tests of the derived suites too, so a case that needs the wheel without its
    // configuration has to undo this itself, as wheelWithoutConfiguration does.
    void SetUp() override {
        DialogsFixture::SetUp();
        // The amulet purchase dialog opens only for an amulet with a price.
        UserAmuletes::setDataAmulet(
            nlohmann::json::parse(R"({"1": {"id": 1, "name": "life", "price": 3000}})"));
        // The wheel opens only with the server's configuration of its eight sectors.
        WheelController::resetForTests();
        nlohmann::json prizes = nlohmann::json::array();
        // Sector i adds 10 * (i + 1), so the amounts run from 10 to 80 and differ from sector to
        // sector, while the chance stays 1 throughout.
        for (int i = 0; i < 8; ++i)
            prizes.push_back({{"type", "money"}, {"add", 10 * (i + 1)}, {"chance", 1}});
        // The outer braces hold one pair that starts with a string, which nlohmann reads as an
        // object with the member prizes; with one pair of braces less it would be a two-element
        // array.
        WheelController::getInstance().setData({{"prizes", prizes}});
    }
    // Call it before the open under test, so that the event sent during that open is recorded and
    // sent() can return it.
    void recordShows() { record({EngineEvents::DIALOG_SHOW}); }
    /// Opens a key as its callers do: the amulet purchase dialog names an amulet.
    static void openAsCallersDo(const std::string& key) {
        auto record = std::make_shared<DialogData>();
        // Other keys get a record with nothing filled in, which is not the same as passing no
        // record at all.
        if (key == DisplayManager::SHOW_MENU_BUY_AMULET) record->amuletName = "life";
        DisplayManager::openDialog(key, record);
    }
};

// One row of the key table. The key is what callers pass and what the list stores; layoutKey is
// the name of the stage child and the value in the event. The two differ: SHOW_QUIT is listed as
// SHOW_QUIT, but its child on the stage is MENU_QUIT.
struct KeyCase {
    const char* key;
    const char* layoutKey;
    const char* className;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// KeyCase. Without it a failing row would be printed as the raw bytes of the struct.
void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.key;
}

class DialogKeyTable : public DisplayManagerTest, public ::testing::WithParamInterface<KeyCase> {};

// The class a dialog was built as: a placeholder names the class it stands for.
std::string classNameOf(const std::shared_ptr<BaseVexelDialog>& dialog) {
    // The placeholder is asked first because it carries the class name as data, while the casts
    // below can only recognise real types.
    if (auto placeholder = std::dynamic_pointer_cast<PlaceholderDialog>(dialog))
        return placeholder->className();
    // A cast also succeeds for classes derived from its target. If one dialog class in this chain
    // ever derives from another, the derived one must come first, or the name of its base would be
    // returned.
    if (std::dynamic_pointer_cast<TamagotchiView>(dialog)) return "TamagotchiView";
    if (std::dynamic_pointer_cast<MenuChoiceBirds>(dialog)) return "MenuChoiceBirds";
    if (std::dynamic_pointer_cast<MenuPetsname>(dialog)) return "MenuPetsname";
    if (std::dynamic_pointer_cast<MenuPitomnikItem>(dialog)) return "MenuPitomnikItem";
    if (std::dynamic_pointer_cast<MenuStart>(dialog)) return "MenuStart";
    if (std::dynamic_pointer_cast<MenuNoLives>(dialog)) return "MenuNoLives";
    if (std::dynamic_pointer_cast<MenuAddIcons>(dialog)) return "MenuAddIcons";
    if (std::dynamic_pointer_cast<MenuLevelFailed>(dialog)) return "MenuLevelFailed";
    if (std::dynamic_pointer_cast<MenuWon>(dialog)) return "MenuWon";
    if (std::dynamic_pointer_cast<MenuNotEnough>(dialog)) return "MenuNotEnough";
    if (std::dynamic_pointer_cast<MenuLevelMission>(dialog)) return "MenuLevelMission";
    if (std::dynamic_pointer_cast<MenuTips>(dialog)) return "MenuTips";
    if (std::dynamic_pointer_cast<MenuCityCompleted>(dialog)) return "MenuCityCompleted";
    if (std::dynamic_pointer_cast<MenuInformation>(dialog)) return "MenuInformation";
    if (std::dynamic_pointer_cast<MenuYesNo>(dialog)) return "MenuYesNo";
    if (std::dynamic_pointer_cast<OutOfMoves>(dialog)) return "OutOfMoves";
    if (std::dynamic_pointer_cast<MenuPetsLost>(dialog)) return "MenuPetsLost";
    if (std::dynamic_pointer_cast<MenuBlockLost>(dialog)) return "MenuBlockLost";
    if (std::dynamic_pointer_cast<MenuQuit>(dialog)) return "MenuQuit";
    if (std::dynamic_pointer_cast<MenuNoConnection>(dialog)) return "MenuNoConnection";
    if (std::dynamic_pointer_cast<MenuAlert>(dialog)) return "MenuAlert";
    if (std::dynamic_pointer_cast<MenuChoiceSynch>(dialog)) return "MenuChoiceSynch";
    if (std::dynamic_pointer_cast<MenuRing>(dialog)) return "MenuRing";
    if (std::dynamic_pointer_cast<MenuWonWheel>(dialog)) return "MenuWonWheel";
    if (std::dynamic_pointer_cast<DailyBonus>(dialog)) return "DailyBonus";
    if (std::dynamic_pointer_cast<MenuBonuses>(dialog)) return "MenuBonuses";
    if (std::dynamic_pointer_cast<MenuBigShop>(dialog)) return "MenuBigShop";
    if (std::dynamic_pointer_cast<MenuShopAmuleth>(dialog)) return "MenuShopAmuleth";
    if (std::dynamic_pointer_cast<MenuBuyAmulet>(dialog)) return "MenuBuyAmulet";
    if (std::dynamic_pointer_cast<MenuUnlockBooster>(dialog)) return "MenuUnlockBooster";
    if (std::dynamic_pointer_cast<MenuNewYearBooster>(dialog)) return "MenuNewYearBooster";
    if (std::dynamic_pointer_cast<MenuGiveDiscount>(dialog)) return "MenuGiveDiscount";
    if (std::dynamic_pointer_cast<MenuBonusStore>(dialog)) return "MenuBonusStore";
    if (std::dynamic_pointer_cast<MenuFbConnect>(dialog)) return "MenuFbConnect";
    if (std::dynamic_pointer_cast<MenuNotificationCenter>(dialog)) return "MenuNotificationCenter";
    if (std::dynamic_pointer_cast<MenuBetLevelFriend>(dialog)) return "MenuBetLevelFriend";
    if (std::dynamic_pointer_cast<MenuAskFriendsMOB>(dialog)) return "MenuAskFriendsMOB";
    if (std::dynamic_pointer_cast<MenuPleaseHelp2>(dialog)) return "MenuPleaseHelp2";
    if (std::dynamic_pointer_cast<MenuFriendsNotInGame>(dialog)) return "MenuFriendsNotInGame";
    if (std::dynamic_pointer_cast<MenuBetScoreFriend>(dialog)) return "MenuBetScoreFriend";
    // Reached for a null pointer or a class that the chain does not know. It equals no className
    // in the table, so a new dialog class needs a line above as well as a row below.
    return "?";
}

// Opens one key and follows it through the places where an open dialog must show up: list, stage,
// log, event and sound. No frame is run, so these effects have to happen within the openDialog
// call.
TEST_P(DialogKeyTable, BuildsItsClassListsAnnouncesAndPlaysTheOpeningSound) {
    const KeyCase c = GetParam();
    Config::setIsOnline(true);  // the notification centre opens only online
    recordShows();
    openAsCallersDo(c.key);
    // An ASSERT, since front() on an empty list below would be undefined behaviour. Comparing the
    // whole list also proves that the open added nothing else.
    ASSERT_EQ(listedKeys(), std::vector<std::string>{c.key});
    const auto& entry = DisplayManager::addedDIalogs().front();
    EXPECT_EQ(entry.dialogKey, c.layoutKey);
    EXPECT_EQ(classNameOf(entry.window), c.className);
    EXPECT_EQ(child(c.layoutKey), entry.window) << "on the stage under its layout key";
    EXPECT_EQ(stage->getChildAt(stage->numChildren() - 1), entry.window) << "the topmost child";
    EXPECT_NE(log().find(std::string("[SHOW DIALOG] ") + c.key), std::string::npos);
    // Guards the index on the next line and proves that one open announces itself once, not twice.
    ASSERT_EQ(sent(EngineEvents::DIALOG_SHOW).size(), 1u);
    // The event carries the layout key, not the key that was asked for. The extra parentheses keep
    // the macro from splitting its arguments at the comma inside the braces.
    EXPECT_EQ(sent(EngineEvents::DIALOG_SHOW)[0], (nlohmann::json{{"dialogKey", c.layoutKey}}));
    const std::string layout = c.layoutKey;
    // Three layouts expect a different opening sound. The choice goes by layout key:
    // SHOW_PASSED_FRIEND_SCORE builds MENU_BET_FRIEND and so expects wind_open_1@0, while
    // SHOW_QUIT builds MENU_QUIT and expects wind_open@1.
    const bool soft =
        layout == "MENU_BET_FRIEND" || layout == "MENU_PASSED_FRIEND" || layout == "MENU_DAILY_BONUS";
    EXPECT_EQ(sounds, std::vector<std::string>{soft ? "wind_open_1@0" : "wind_open@1"});
    EXPECT_TRUE(DisplayManager::dialogIsShowed(c.key));
    EXPECT_EQ(DisplayManager::countWindows(), 1);
}

// Keys are written out as text instead of using the constants of DisplayManager, so a changed
// constant fails here. Keys whose result depends on further data, such as buy_booster and
// showOutOfCombinations, have their own tests below.
INSTANTIATE_TEST_SUITE_P(
    Keys, DialogKeyTable,
    ::testing::Values(KeyCase{"pitomnik", "MENU_PITOMNIK", "TamagotchiView"},
                      KeyCase{"shop", "MENU_SHOP_AMULETH", "MenuShopAmuleth"},
                      KeyCase{"start_game", "MENU_START", "MenuStart"},
                      KeyCase{"lose_game", "MENU_LEVEL_FAILED", "MenuLevelFailed"},
                      KeyCase{"win_game", "MENU_WON", "MenuWon"},
                      KeyCase{"MenuNotEnough", "MENU_NOTENOUGH", "MenuNotEnough"},
                      KeyCase{"show_unlock_booster", "MENU_BUY_BUSTER", "MenuUnlockBooster"},
                      KeyCase{"SHOW_QUIT", "MENU_QUIT", "MenuQuit"},
                      KeyCase{"show_ingame_booster_using", "MENU_YES_NO", "MenuYesNo"},
                      KeyCase{"show_out_of_moves", "MENU_YOU_ARE_OUT_OF_MOVES", "OutOfMoves"},
                      KeyCase{"show_ask_friends", "MENU_ASK_FRIENDS", "MenuAskFriendsMOB"},
                      KeyCase{"showNoMoreLives", "MENU_NO_LIVES", "MenuNoLives"},
                      KeyCase{"showNotifications", "MENU_NOTIFICATION_CENTER", "MenuNotificationCenter"},
                      KeyCase{"fbConnect01", "FB_CONNECT", "MenuFbConnect"},
                      KeyCase{"showPetsLost", "MENU_PETS_LOST_PLAYON", "MenuPetsLost"},
                      KeyCase{"show_block_lost", "MENU_BLOCK_LOST", "MenuBlockLost"},
                      KeyCase{"show_ready_go", "MENU_LEVEL_MISSION", "MenuLevelMission"},
                      KeyCase{"SHOW_PASSED_FRIEND", "MENU_PASSED_FRIEND", "MenuBetLevelFriend"},
                      KeyCase{"SHOW_PASSED_FRIEND_SCORE", "MENU_BET_FRIEND", "MenuBetScoreFriend"},
                      KeyCase{"DAILY_BONUS", "MENU_DAILY_BONUS", "DailyBonus"},
                      KeyCase{"MenuPleaseHelp2", "MENU_PLEASE_HELP2", "MenuPleaseHelp2"},
                      KeyCase{"showNoConnection", "MENU_FIRST_SCREEN", "MenuNoConnection"},
                      KeyCase{"showMenuBuyAmulet", "MENU_BUY_AMULETH", "MenuBuyAmulet"},
                      KeyCase{"show_invite_not_ingame_friend", "MUNU_FRIENDS_NOT_PLAYED",
                              "MenuFriendsNotInGame"},
                      KeyCase{"buy_bonus", "MENU_BONUSES", "MenuBonuses"},
                      KeyCase{"LONG_TIME_NOT_BUY", "MENU_GIVEDISCOUNT", "MenuGiveDiscount"},
                      KeyCase{"showBuyCoinsGold", "MENU_ADD_COINS", "MenuAddIcons"},
                      KeyCase{"showChoiceBird", "MENU_CHOICEBIRD", "MenuChoiceBirds"},
                      KeyCase{"showBigShop", "MENU_BIGSHOP", "MenuBigShop"},
                      KeyCase{"menuNewYearBooster", "MENU_NEWYEAR_PRESENT", "MenuNewYearBooster"},
                      KeyCase{"showPetsname", "MENU_PETSNAME", "MenuPetsname"},
                      KeyCase{"showWheel", "MENU_RING", "MenuRing"},
                      KeyCase{"showMenuWonWheel", "MENU_CHUDO_PRIZE", "MenuWonWheel"},
                      KeyCase{"showBobusStore", "MENU_BUY_BONUSPACK", "MenuBonusStore"},
                      KeyCase{"showPitomnikItem", "MENU_PITOMEC_ITEM", "MenuPitomnikItem"},
                      KeyCase{"show_not_connect", "MENU_TIPS", "MenuTips"},
                      KeyCase{"menuInformation", "MENU_INFORM", "MenuInformation"},
                      KeyCase{"menuForceUpdate", "MENU_ADD", "MenuAlert"},
                      KeyCase{"menu_choice_synch", "MENU_SYNC", "MenuChoiceSynch"},
                      KeyCase{"lastLevelInGame", "MENU_CITY_COMPLETED", "MenuCityCompleted"}),
    [](const ::testing::TestParamInfo<KeyCase>& p) {
        // GoogleTest accepts only letters, digits and underscores in a test name, and names within
        // a suite must be unique. The present keys pass unchanged; a key a-b would become a_b and
        // would then clash with a key that is already a_b.
        std::string name = p.param.key;
        // The cast to unsigned char is needed because isalnum is undefined for negative values,
        // which a plain char can hold.
        std::replace_if(
            name.begin(), name.end(), [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); },
            '_');
        return name;
    });

// One request that must have no visible effect. The name is kept apart from the key because it
// becomes the test name and must be unique, while a key may repeat: start_game appears twice with
// different setups.
struct NothingCase {
    const char* name;
    const char* key;
    std::function<void()> setup;
};

// Prints the name, because the key alone would not tell the two start_game rows apart.
void PrintTo(const NothingCase& c, std::ostream* os) {
    *os << c.name;
}

class KeysThatOpenNothing : public DisplayManagerTest, public ::testing::WithParamInterface<NothingCase> {};

// Brings about the refusing state, asks for the key and then checks that list, events, sounds and
// log stayed empty. The last check separates a key that does nothing from one that hands its work
// to the location opener.
TEST_P(KeysThatOpenNothing, ListAnnounceSoundAndLogNothing) {
    const NothingCase& c = GetParam();
    // A row with nullptr holds an empty std::function, and calling that would throw
    // bad_function_call.
    if (c.setup) c.setup();
    recordShows();
    // Marks that an accepted start_game would overwrite, as StartGameSetsTheLastPlayedLevelFirst
    // shows. They are set after the row's setup, so the setup cannot disturb them.
    Config::iam->setLastLocaton(2);
    Config::iam->setLastLevl(7);
    // No record is passed, so buy_booster names no booster here. The same key does open a shop in
    // RecordsTravelWhole, where the record names a booster and the booster data is set.
    DisplayManager::openDialog(c.key);
    EXPECT_TRUE(listedKeys().empty());
    EXPECT_TRUE(sent(EngineEvents::DIALOG_SHOW).empty());
    EXPECT_TRUE(sounds.empty());
    // The search text leaves out the opening bracket on purpose: it then matches both [SHOW
    // DIALOG] and [NOT SHOW DIALOG], so neither an opening nor a duplicate refusal may be logged.
    EXPECT_EQ(log().find("SHOW DIALOG]"), std::string::npos) << log();
    // A refused start leaves the last played level as it was.
    EXPECT_EQ(Config::iam->lastLocaton(), 2);
    EXPECT_EQ(Config::iam->lastLevl(), 7);
    // The next location is the game server facade's to open.
    EXPECT_EQ(locationsOpened, std::string(c.key) == "MenuOpenLocation" ? 1 : 0);
}

// The setups change static state that outlives the test object, so whatever a new row sets has to
// be put back before the next test starts.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeysThatOpenNothing,
    ::testing::Values(
        NothingCase{"tutorial", "tutorial", nullptr}, NothingCase{"unknownBooster", "buy_booster", nullptr},
        NothingCase{"invite", "invite_friends", nullptr}, NothingCase{"island", "island_completed", nullptr},
        NothingCase{"gift", "welcom_gift", nullptr}, NothingCase{"unknown", "no_such_key", nullptr},
        NothingCase{"startInLevel", "start_game", [] { Config::isIngame = true; }},
        NothingCase{"startInNursery", "start_game", [] { Config::isTamagotchi = true; }},
        NothingCase{"notificationsOffline", "showNotifications", [] { Config::setIsOnline(false); }},
        NothingCase{"lizardShowing", "showVaranHed", [] { VaranContenerHead::animatinShow = true; }},
        NothingCase{"wheelWithoutConfiguration", "showWheel",
                    [] {
                        // Going online rules out the missing connection as the reason why nothing
                        // opens. The reset then drops the eight sectors that SetUp supplied.
                        Config::setIsOnline(true);
                        WheelController::resetForTests();
                    }},
        NothingCase{"openLocation", "MenuOpenLocation", nullptr}),
    [](const ::testing::TestParamInfo<NothingCase>& p) { return std::string(p.param.name); });

// Only the second request carries the callback, so a counted call could come from nothing but the
// refused record.
TEST_F(DisplayManagerTest, AnOpenKeyIsRefusedWithItsCallbackNeverCalled) {
    int calls = 0;
    auto record = std::make_shared<DialogData>();
    record->callback = [&](const std::string&) { ++calls; };
    DisplayManager::openDialog("showNoMoreLives");
    DisplayManager::openDialog("showNoMoreLives", record);
    EXPECT_EQ(listedKeys(), std::vector<std::string>{"showNoMoreLives"});
    EXPECT_NE(log().find("[NOT SHOW DIALOG] showNoMoreLives"), std::string::npos);
    EXPECT_EQ(WindowMonitor::colOpenWindows(), 1) << "the refused dialog was never built";
    // Lets time pass before the counter is read, so a callback that was merely put off to a later
    // frame would be caught as well.
    frame(40);
    EXPECT_EQ(calls, 0);
}

// Drops the manager that the fixture provides. The request must then be ignored and must not
// create a manager on demand, which is what the exists() check proves.
TEST_F(DisplayManagerTest, NothingOpensBeforeTheStartUpMakesTheManager) {
    DisplayManager::resetForTests();
    DisplayManager::openDialog("SHOW_QUIT");
    EXPECT_FALSE(DisplayManager::exists());
    EXPECT_EQ(stage->numChildren(), 0);
}

// Fills several fields of a record and reads them back from the dialog, some under another name:
// reason arrives as from.
TEST_F(DisplayManagerTest, RecordsTravelWhole) {
    auto record = std::make_shared<DialogData>();
    record->boosterName = "pick";
    record->reason = "no_combo";
    record->restartGame = true;
    // Must be set before the open. The record gives only the name pick; the id 1 expected below
    // comes from this entry, found by that name.
    UserBoosters::setDataBoosters(nlohmann::json::parse(R"({"1": {"id": "1", "name": "pick", "need": 4}})"));
    DisplayManager::openDialog("buy_booster", record);
    // at(0) throws on an empty list, so a failed open ends the test here instead of reading past
    // the end.
    auto shop = std::dynamic_pointer_cast<MenuBuyBooster>(DisplayManager::addedDIalogs().at(0).window);
    ASSERT_TRUE(shop);
    EXPECT_EQ(shop->_boosterName, "pick");
    EXPECT_EQ(shop->_boosterId, "1");
    EXPECT_EQ(shop->from, "no_combo");
    EXPECT_EQ(shop->typeStore, "booster") << "the dialog's own default store";
}

// The 3 and 11 of the record have to arrive in two places, the stored last played level and the
// dialog's own fields. This is the accepted counterpart of the two start_game rows in
// KeysThatOpenNothing.
TEST_F(DisplayManagerTest, StartGameSetsTheLastPlayedLevelFirst) {
    auto record = std::make_shared<DialogData>();
    record->location = 3;
    record->level = 11;
    DisplayManager::openDialog("start_game", record);
    EXPECT_EQ(Config::iam->lastLocaton(), 3);
    EXPECT_EQ(Config::iam->lastLevl(), 11);
    auto start = std::dynamic_pointer_cast<MenuStart>(DisplayManager::addedDIalogs().at(0).window);
    ASSERT_TRUE(start);
    EXPECT_EQ(start->location, 3);
    EXPECT_EQ(start->level, 11);
    EXPECT_EQ(WindowMonitor::colOpenWindows(), 1) << "the start dialog queues itself";
}

// Closing has two stages. The key leaves the list within hide(), while the dialog stays on the
// stage until its closing has played, so the list and the stage disagree for a few frames.
TEST_F(DisplayManagerTest, ClosingUnlistsAtTheStartAndPlaysTheClosingSound) {
    DisplayManager::openDialog("SHOW_QUIT");
    frame(3);
    // Opening and closing this dialog play the same sound, so without the clear the list would
    // hold two entries and the check after hide() could not tell them apart.
    sounds.clear();
    auto quit = child<BaseVexelDialog>("MENU_QUIT");
    ASSERT_TRUE(quit);
    quit->hide();
    EXPECT_TRUE(listedKeys().empty());
    EXPECT_EQ(sounds, std::vector<std::string>{"wind_open@1"});
    frame(3);
    EXPECT_FALSE(child("MENU_QUIT")) << "gone at the end of its closing";
    // The local pointer keeps the object alive after it has left the stage, which is what allows
    // this question.
    EXPECT_TRUE(quit->isDestroyed());
}

TEST_F(DisplayManagerTest, ADialogWhoseNestedElementHasNoUsableLayoutStillShowsAndCloses) {
    using nlohmann::json;
    // Four frames with a single state that finishes at frame 2. The close button is placed on
    // frames 1 and 2 and missing from 3 and 4.
    const json quit = {{"info", {{"totalF", 4}, {"states", {{{"finish", 2}}}}}},
                       {"data",
                        {{"1", {{{"BTN_CLOSE", {{"X", 0}, {"Y", 0}, {"XS", 100}, {"YS", 100}, {"R", 0}}}}}},
                         {"2", {{{"BTN_CLOSE", {{"X", 0}, {"Y", 0}, {"XS", 100}, {"YS", 100}, {"R", 0}}}}}},
                         {"3", json::array()},
                         {"4", json::array()}}}};
    struct Case {
        const char* what;
        std::optional<json> nested;  // the close button's own layout, none when deleted
    };
    // The first case makes the source return null for the button's layout; the second returns an
    // object that declares zero frames and has no data.
    const Case cases[] = {{"deleted", std::nullopt}, {"malformed", json{{"info", {{"totalF", 0}}}}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The number of log lines is checked per case; without the reset the second pass would
        // count 2 instead of 1.
        Log::resetForTests();
        auto nested = c.nested;
        // The function stays installed after this pass of the loop has ended, so it holds copies
        // and not references to the loop's variables. Names other than the two layouts give null.
        ScreenSources::get().getObject = [quit,
                                          nested](const std::string& name) -> std::shared_ptr<const json> {
            if (name == "MENU_QUIT_V") return std::make_shared<const json>(quit);
            if (name == "BTN_CLOSE_V" && nested) return std::make_shared<const json>(*nested);
            return nullptr;
        };
        // Sends element creation to ElementsCreator itself, so the button is built from the layout
        // given above and the log line counted below can appear.
        ScreenSources::get().elementsCreatorGet = [](const std::string& name, const std::string& state) {
            return ElementsCreator::get(name, state);
        };
        DisplayManager::openDialog("SHOW_QUIT");
        frame(4);
        auto dialog = child<BaseVexelDialog>("MENU_QUIT");
        ASSERT_TRUE(dialog);
        auto part = dialog->part("BTN_CLOSE");
        ASSERT_TRUE(part) << "built, empty";
        EXPECT_EQ(std::dynamic_pointer_cast<vexel::DisplayGroup>(part->object())->numChildren(), 0);
        EXPECT_FALSE(dialog->isPlaying()) << "it reached its resting frame";
        // The close goes through the manager's list, because the button has no children in these
        // cases.
        DisplayManager::closeLastDialog();  // Back
        frame(4);
        EXPECT_FALSE(child("MENU_QUIT"));
        // The next pass depends on this as well: a key that is still listed would be refused
        // instead of built again.
        EXPECT_TRUE(listedKeys().empty());
        const std::string text = log();
        size_t lines = 0;
        // Searching again from one past the last hit counts each occurrence once. Eight frames
        // have run by now, so a total of 1 shows that the message is not repeated frame by frame.
        for (size_t at = text.find("[ElementsCreator] BTN_CLOSE built empty"); at != std::string::npos;
             at = text.find("[ElementsCreator] BTN_CLOSE built empty", at + 1))
            ++lines;
        EXPECT_EQ(lines, 1u);
    }
}

// Unlike SHOW_QUIT, which leaves the list as soon as hide() is called, this dialog stays listed
// until it leaves the stage. The open also raises animatinShow, the flag that refuses the key in
// the lizardShowing row, so it must drop again or the second open would list nothing.
TEST_F(DisplayManagerTest, TheLizardHeadLeavesTheListWhenItLeavesTheStage) {
    DisplayManager::openDialog("showVaranHed");
    EXPECT_EQ(listedKeys(), std::vector<std::string>{"showVaranHed"})
        << "its closing began before it was listed";
    EXPECT_TRUE(VaranContenerHead::animatinShow);
    frame(3);
    EXPECT_TRUE(listedKeys().empty());
    EXPECT_FALSE(VaranContenerHead::animatinShow);
    DisplayManager::openDialog("showVaranHed");
    EXPECT_EQ(listedKeys(), std::vector<std::string>{"showVaranHed"}) << "the key opens again";
}

// A failed open must not leave animatinShow raised, because a raised flag refuses the key and the
// head could then never be shown again.
TEST_F(DisplayManagerTest, ALizardHeadWithoutItsLayoutOpensNothingAndLeavesTheKeyFree) {
    // The lambda returns a bare nullptr, which std::function converts to the empty shared_ptr that
    // the source's type asks for.
    ScreenSources::get().getObject = [](const std::string&) { return nullptr; };
    DisplayManager::openDialog("showVaranHed");
    EXPECT_TRUE(listedKeys().empty());
    EXPECT_FALSE(VaranContenerHead::animatinShow) << "a later loss may show the head";
}

// This key is not MenuOpenLocation, which goes to the location opener. Here a dialog is put on the
// stage but gets no list entry, event or sound, and since duplicates are recognised by the list,
// asking twice places two.
TEST_F(DisplayManagerTest, OpenLocationIsPlacedWithoutBeingListed) {
    recordShows();
    DisplayManager::openDialog("openLocation");
    DisplayManager::openDialog("openLocation");
    EXPECT_TRUE(listedKeys().empty());
    EXPECT_TRUE(sounds.empty());
    EXPECT_TRUE(sent(EngineEvents::DIALOG_SHOW).empty());
    int placed = 0;
    // Counted over the children because a lookup by name yields a single one. The comparison adds
    // 1 for a match and 0 otherwise.
    for (const auto& c : stage->children()) placed += c->name() == "MENU_CITY_COMPLETED";
    EXPECT_EQ(placed, 2) << "no duplicate check for what is never listed";
}

// One request whose result depends on the player's level. listedAs differs from key when no offer
// can be made, because the banner is then listed under its own key, MenuNotEnough.
struct FallbackCase {
    const char* key;
    bool offerAvailable;
    const char* listedAs;
    const char* layoutKey;
};

class OutOfCombinationsFallback : public DisplayManagerTest,
                                  public ::testing::WithParamInterface<FallbackCase> {};

// Sets up a level with or without a booster, asks for the key and checks which dialog took the
// request and that the record reached it.
TEST_P(OutOfCombinationsFallback, OpensTheOfferOrTheBannerWithTheSameRecord) {
    const FallbackCase c = GetParam();
    // The offer is made when the player's level lists a booster.
    Config::iam->setLastLocaton(1);
    // Location 1 and level 2 have to match the path 1, 2 in the level data below, or the booster
    // list would belong to a level the player is not on.
    Config::iam->setLastLevl(2);
    nlohmann::json level = {{"type", "pink"}, {"eggsCount", 2}};
    if (c.offerAvailable) level["boosters"] = nlohmann::json::array({1});
    Userlevels::setDataLevels({{"1", {{"2", level}}}});
    auto record = std::make_shared<DialogData>();
    record->text = "LEVEL_FAILED";
    DisplayManager::openDialog(c.key, record);
    ASSERT_EQ(listedKeys(), std::vector<std::string>{c.listedAs});
    EXPECT_EQ(DisplayManager::addedDIalogs()[0].dialogKey, c.layoutKey);
    if (!c.offerAvailable) {
        auto banner = std::dynamic_pointer_cast<MenuNotEnough>(DisplayManager::addedDIalogs()[0].window);
        ASSERT_TRUE(banner);
        EXPECT_EQ(banner->text, "LEVEL_FAILED");
        // Asks again while the banner is open. The first request was listed as MenuNotEnough, so a
        // refusal naming the original key would be wrong.
        DisplayManager::openDialog(c.key, record);
        EXPECT_EQ(log().find(std::string("[NOT SHOW DIALOG] ") + c.key), std::string::npos)
            << "nothing was listed under the key";
    } else {
        auto offer =
            std::dynamic_pointer_cast<MenuOutOfCombinations>(DisplayManager::addedDIalogs()[0].window);
        ASSERT_TRUE(offer);
        // Both sides are pointers, so this demands the very same record and not an equal copy.
        EXPECT_EQ(MenuOutOfCombinations::savedDialogData, record);
    }
}

// Both keys lead to the same two layouts. When the offer opens, each is listed under its own key
// and not under a shared one.
INSTANTIATE_TEST_SUITE_P(
    Keys, OutOfCombinationsFallback,
    ::testing::Values(
        FallbackCase{"showOutOfCombinations", false, "MenuNotEnough", "MENU_NOTENOUGH"},
        FallbackCase{"showOutOfCombinations", true, "showOutOfCombinations",
                     "MENU_PETS_LOST_OUTCOMBINATIONS"},
        FallbackCase{"SHOW_PSEUDO_BOOSTER_SHUFFLE_IF_POSSIBLE", false, "MenuNotEnough", "MENU_NOTENOUGH"},
        FallbackCase{"SHOW_PSEUDO_BOOSTER_SHUFFLE_IF_POSSIBLE", true,
                     "SHOW_PSEUDO_BOOSTER_SHUFFLE_IF_POSSIBLE", "MENU_PETS_LOST_OUTCOMBINATIONS"}));

// A banner text and the key of the dialog that must follow it. An empty optional stands for a
// record without text.
struct BannerCase {
    std::optional<std::string> text;
    const char* next;
};

class BannerContinuation : public DisplayManagerTest, public ::testing::WithParamInterface<BannerCase> {};

// Follows the banner over time: listed at first, still listed after its wait should nearly be
// over, then replaced by the result dialog and gone from the stage.
TEST_P(BannerContinuation, OpensTheResultDialogWithTheSameRecord) {
    auto record = std::make_shared<DialogData>();
    record->text = GetParam().text;
    record->location = 1;
    record->level = 2;
    DisplayManager::openDialog("MenuNotEnough", record);
    frame(2);
    EXPECT_EQ(listedKeys(), std::vector<std::string>{"MenuNotEnough"});
    // If frame steps by 1/30 s, as runDisplayFrames does, 2 + 22 frames make 800 ms. The wait
    // begins only once the banner is shown, so it must still be listed here; the next six frames
    // add 200 ms for the rest of the wait, the closing and the opening of the result.
    frame(22);  // shown, then 800 ms, then its closing
    EXPECT_EQ(listedKeys(), std::vector<std::string>{"MenuNotEnough"}) << "not before 800 ms";
    frame(6);
    EXPECT_EQ(listedKeys(), std::vector<std::string>{GetParam().next});
    EXPECT_FALSE(child("MENU_NOTENOUGH"));
}

// Of these four texts only LEVEL_FAILED leads to the losing dialog. A record without text counts
// as a win.
INSTANTIATE_TEST_SUITE_P(Texts, BannerContinuation,
                         ::testing::Values(BannerCase{"LEVEL_FAILED", "lose_game"},
                                           BannerCase{"LEVEL_CLEARED", "win_game"},
                                           BannerCase{"LEVEL_GESCHAFFT", "win_game"},
                                           BannerCase{std::nullopt, "win_game"}));

// No frame runs between the open and the checks, so the tutorial has to be finished, cleared from
// instance and taken off the stage within the openDialog call.
TEST_F(DisplayManagerTest, TheBannerEndsATutorialForGood) {
    auto tutorial = TutorialBase::create(1, 2);
    stage->addChild(tutorial);
    DisplayManager::openDialog("MenuNotEnough");
    EXPECT_TRUE(tutorial->finished());
    EXPECT_EQ(TutorialBase::instance, nullptr);
    EXPECT_FALSE(tutorial->parent());
}

// The choice must survive a close request both when it is the only dialog and when it becomes the
// last one again after the quit dialog above it has closed.
TEST_F(DisplayManagerTest, CloseLastDialogSparesTheProgressChoice) {
    DisplayManager::openDialog("menu_choice_synch");
    frame(3);
    DisplayManager::closeLastDialog();
    EXPECT_EQ(listedKeys(), std::vector<std::string>{"menu_choice_synch"});
    // The list alone is not enough proof, since a dialog can start closing while it is still
    // listed, as the lizard head does. This checks that no closing has begun.
    EXPECT_NE(DisplayManager::addedDIalogs()[0].window->typeShow, BaseConstructor::HIDE);
    DisplayManager::openDialog("SHOW_QUIT");
    frame(3);
    DisplayManager::closeLastDialog();
    EXPECT_EQ(listedKeys(), std::vector<std::string>{"menu_choice_synch"}) << "the dialog above it closes";
    DisplayManager::closeLastDialog();
    EXPECT_EQ(listedKeys(), std::vector<std::string>{"menu_choice_synch"});
}

// Walks through the three branches of back in order. Listed dialogs and queued windows are counted
// separately, and a dialog can be in the queue without being listed, which is the state the middle
// branch exists for.
TEST_F(DisplayManagerTest, TheBackKeyClosesListedDialogsThenTheQueueThenOpensTheQuitDialog) {
    auto& hooks = StartupHooks::instance();
    // The Back key's order, as the shell asks these hooks.
    auto back = [&] {
        if (hooks.countWindows() > 0)
            hooks.closeLastDialog();
        else if (hooks.countQueuedWindows() > 0)
            hooks.hideQueuedWindow();
        else
            hooks.openDialog("SHOW_QUIT");
    };
    hooks.openDialog("start_game");
    // Opened last, so the first Back must close this one and leave start_game listed.
    hooks.openDialog("SHOW_QUIT");
    frame(3);
    EXPECT_EQ(listedKeys(), (std::vector<std::string>{"start_game", "SHOW_QUIT"}));
    back();
    EXPECT_EQ(listedKeys(), std::vector<std::string>{"start_game"});
    frame(3);
    // The start dialog steps aside: unlisted, still queued and on the stage.
    auto start = child<MenuStart>("MENU_START");
    ASSERT_TRUE(start);
    // Takes the dialog off the list only. With no listed dialog and one queued window, the next
    // Back falls to the second branch.
    start->not_visible(nullptr);
    frame(3);
    EXPECT_TRUE(listedKeys().empty());
    EXPECT_EQ(WindowMonitor::countOpenWindows(), 1);
    ASSERT_TRUE(child("MENU_START"));
    back();
    // No frame has run since Back, so the dialog has only begun to close; it leaves the stage and
    // the queue during the frames that follow.
    EXPECT_EQ(start->typeShow, BaseConstructor::HIDE) << "the queue closed its last dialog";
    frame(3);
    EXPECT_FALSE(child("MENU_START"));
    EXPECT_EQ(WindowMonitor::countOpenWindows(), 0) << "the start dialog empties the queue when destroyed";
    // Reaches the third branch only because both counts are zero. A queue entry left behind by the
    // start dialog would make Back take the second branch again, and the quit dialog would not
    // open.
    back();
    EXPECT_EQ(listedKeys(), std::vector<std::string>{"SHOW_QUIT"});
}

// The argument is the name of the stage child, MENU_PITOMNIK, and not the key pitomnik that opened
// it. A name that is not on the stage changes nothing.
TEST_F(DisplayManagerTest, HideDialogHidesTheStageChildOfThatName) {
    DisplayManager::openDialog("pitomnik");
    frame(2);
    DisplayManager::hideDialog("NO_SUCH_CHILD");
    EXPECT_EQ(listedKeys(), std::vector<std::string>{"pitomnik"});
    DisplayManager::hideDialog("MENU_PITOMNIK");
    EXPECT_TRUE(listedKeys().empty());
}

// One combination of open dialog and tutorial step. Both expectations false means blocked: no
// tutorial appears and the caller is not told either.
struct TutorialCase {
    const char* name;
    const char* openKey;  // listed before the call, or null
    bool stepExists;
    bool expectTutorial;
    bool expectCallback;
};

class TutorialGate : public DisplayManagerTest, public ::testing::WithParamInterface<TutorialCase> {};

// Covers the three outcomes of addTutorial: the step appears, the callback runs because there is
// no such step, or an open dialog stops the request before either.
TEST_P(TutorialGate, ShowsTheStepCallsBackOrDoesNothing) {
    const TutorialCase c = GetParam();
    Config::setIsOnline(true);
    // Opened the way callers do, because showMenuBuyAmulet builds nothing without an amulet name
    // and the gate would then have no dialog to be blocked by.
    if (c.openKey) openAsCallersDo(c.openKey);
    int calls = 0;
    // Level 5 has a step 2 (id 52), no step 3.
    DisplayManager::addTutorial(5, c.stepExists ? 2 : 3, [&] { ++calls; });
    EXPECT_EQ(static_cast<bool>(child("tutorial")), c.expectTutorial);
    // The stage and the static instance are checked separately, so a tutorial that was created but
    // not placed would be noticed.
    EXPECT_EQ(TutorialBase::instance != nullptr, c.expectTutorial);
    EXPECT_EQ(calls, c.expectCallback ? 1 : 0);
}

// shopBlocks asks for a step that does not exist and still expects no callback, so the open dialog
// has to be considered before the missing step. otherDialogDoesNot shows that being listed is not
// enough to block: DAILY_BONUS lets the tutorial through.
INSTANTIATE_TEST_SUITE_P(
    Cases, TutorialGate,
    ::testing::Values(TutorialCase{"stepShown", nullptr, true, true, false},
                      TutorialCase{"noStepCallsBack", nullptr, false, false, true},
                      TutorialCase{"quitBlocks", "SHOW_QUIT", true, false, false},
                      TutorialCase{"startBlocks", "start_game", true, false, false},
                      TutorialCase{"shopBlocks", "shop", false, false, false},
                      TutorialCase{"livesBlock", "showNoMoreLives", true, false, false},
                      TutorialCase{"discountBlocks", "LONG_TIME_NOT_BUY", true, false, false},
                      TutorialCase{"notificationsBlock", "showNotifications", true, false, false},
                      TutorialCase{"otherDialogDoesNot", "DAILY_BONUS", true, true, false},
                      TutorialCase{"bigShopBlocks", "showBigShop", true, false, false},
                      TutorialCase{"coinShopBlocks", "showBuyCoinsGold", true, false, false},
                      TutorialCase{"amuletShopBlocks", "showMenuBuyAmulet", true, false, false}),
    [](const ::testing::TestParamInfo<TutorialCase>& p) { return std::string(p.param.name); });

TEST_F(DisplayManagerTest, ATutorialAskedForUnderThePreloadersCurtainGoesBeneathIt) {
    // The map asks for its tutorial while the curtain that brought it back is still up.
    auto curtain = std::make_shared<MobilePreloaderVexel>();
    stage->addChild(curtain);
    // With another child above the curtain, the tutorial's place has to be worked out from the
    // curtain itself; going just below the topmost child would put it over the curtain.
    auto above = std::make_shared<vexel::DisplayGroup>();
    stage->addChild(above);
    DisplayManager::addTutorial(5, 2, nullptr);
    auto tutorial = child("tutorial");
    ASSERT_TRUE(tutorial);
    EXPECT_LT(stage->getChildIndex(tutorial.get()), stage->getChildIndex(curtain.get()));
    curtain->removeFromParent();
    // Ends the first tutorial, so the one looked up below is the one created without a curtain.
    TutorialBase::abortAny();
    DisplayManager::addTutorial(5, 2, nullptr);
    ASSERT_TRUE(child("tutorial"));
    EXPECT_EQ(stage->getChildIndex(child("tutorial").get()), stage->numChildren() - 1)
        << "no curtain: on top";
}

// A group name, the key to request and the sub-step the tutorial must stand on afterwards, counted
// from 0.
struct GroupCase {
    const char* group;
    const char* key;
    int closed;
};

class TutorialGroupB : public DisplayManagerTest, public ::testing::WithParamInterface<GroupCase> {};

// In group B the request itself moves the tutorial on, whatever becomes of the dialog: a key that
// opens, one that is refused as a duplicate and one that builds nothing all count.
TEST_P(TutorialGroupB, AnyOpenRequestAdvancesTheTutorialInGroupB) {
    KroSocApi::api = std::make_shared<GroupBackEnd>(GetParam().group);
    // Opened before the tutorial exists, so it cannot advance it. It also makes the DAILY_BONUS
    // row ask for a key that is already listed.
    DisplayManager::openDialog("DAILY_BONUS");
    // Id 12 on a stage without a field: current, with nothing framed.
    auto tutorial = TutorialBase::create(1, 2);
    DisplayManager::openDialog(GetParam().key);
    EXPECT_EQ(tutorial->langDataStep(), GetParam().closed) << "a closed sub-step moves on to the next";
    EXPECT_FALSE(tutorial->finished());
}

// The group is accepted in lower and upper case. Group A and an empty group leave the tutorial on
// sub-step 0.
INSTANTIATE_TEST_SUITE_P(Groups, TutorialGroupB,
                         ::testing::Values(GroupCase{"b", "SHOW_QUIT", 1}, GroupCase{"B", "DAILY_BONUS", 1},
                                           GroupCase{"B", "tutorial", 1}, GroupCase{"A", "SHOW_QUIT", 0},
                                           GroupCase{"", "SHOW_QUIT", 0}));

}  // namespace
}  // namespace nestora::test
