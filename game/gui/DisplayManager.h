#pragma once
// The one place where dialogs are opened, and the owner of the level screen.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/events/EventHub.h"
#include "game/gui/utils/DialogData.h"
#include "vexel/display/DisplayNode.h"
#include "vexel/events/Subscription.h"

namespace nestora {

class BaseVexelDialog;
class GuiEvent;
class PlayWindow;

/// The dialog manager singleton. `openDialog` builds the dialog class of a key, puts it on top
/// of the display-list stage, lists it until it starts closing, refuses a key that is listed
/// already, announces "dialogShow" and plays the opening and closing sounds. Some keys record
/// the finished level, open another key or build nothing. It also starts a level
/// (`addPlayWindow`), holds the level screen and takes it down when the screen reports so.
///
/// Until the start-up has made it (`getInstance`), `openDialog` opens nothing.
class DisplayManager {
public:
    // The open keys.
    static inline const std::string SHOW_PITOMNIK = "pitomnik";
    static inline const std::string SHOW_SHOP = "shop";
    static inline const std::string SHOW_START_GAME = "start_game";
    static inline const std::string SHOW_LOSE_GAME = "lose_game";
    static inline const std::string SHOW_WIN_GAME = "win_game";
    static inline const std::string SHOW_MENU_NOT_ENOUGH = "MenuNotEnough";
    static inline const std::string SHOW_SHOP_BOOSTER = "buy_booster";
    static inline const std::string SHOW_UNLOCK_BOOSTER = "show_unlock_booster";
    static inline const std::string SHOW_COMICS = "comics";
    static inline const std::string SHOW_TUTORIAL = "tutorial";
    static inline const std::string SHOW_QUIT = "SHOW_QUIT";
    static inline const std::string SHOW_INGAME_BOOSTER_USING = "show_ingame_booster_using";
    static inline const std::string SHOW_INVITE_FRIENDS = "invite_friends";
    static inline const std::string SHOW_ISLAND_COMPLETED = "island_completed";
    static inline const std::string SHOW_SEND_WELCOM_GIFT = "welcom_gift";
    static inline const std::string SHOW_OUT_OF_MOVES = "show_out_of_moves";
    static inline const std::string SHOW_ASK_FRIENDS = "show_ask_friends";
    static inline const std::string SHOW_NO_MORE_LIVES = "showNoMoreLives";
    static inline const std::string SHOW_NOTIFICATIONS = "showNotifications";
    static inline const std::string FB_CONNECT_01 = "fbConnect01";
    static inline const std::string SHOW_PETS_LOST = "showPetsLost";
    static inline const std::string SHOW_BLOCK_LOST = "show_block_lost";
    static inline const std::string SHOW_READY_GO = "show_ready_go";
    static inline const std::string SHOW_PASSED_FRIEND = "SHOW_PASSED_FRIEND";
    static inline const std::string SHOW_PASSED_FRIEND_SCORE = "SHOW_PASSED_FRIEND_SCORE";
    static inline const std::string DAILY_BONUS = "DAILY_BONUS";
    static inline const std::string OPEN_LOCATION = "openLocation";
    static inline const std::string MENU_PLEASE_HELP_2 = "MenuPleaseHelp2";
    static inline const std::string MENU_OPEN_LOCATION = "MenuOpenLocation";
    static inline const std::string SHOW_NO_CONNECTION = "showNoConnection";
    static inline const std::string SHOW_MENU_BUY_AMULET = "showMenuBuyAmulet";
    static inline const std::string SHOW_VARAN_HED = "showVaranHed";
    static inline const std::string SHOW_OUT_OF_COMBINATIONS = "showOutOfCombinations";
    static inline const std::string SHOW_PSEUDO_BOOSTER_SHUFFLE_IF_POSSIBLE =
        "SHOW_PSEUDO_BOOSTER_SHUFFLE_IF_POSSIBLE";
    static inline const std::string SHOW_INVITE_NOT_INGAME_FRIEND = "show_invite_not_ingame_friend";
    static inline const std::string SHOW_BONUS = "buy_bonus";
    static inline const std::string SHOW_LONG_TIME_NOT_BUY = "LONG_TIME_NOT_BUY";
    static inline const std::string SHOW_VARAN_SHUFLLE = "showVaranShuflle";
    static inline const std::string SHOW_BUY_COINS_GOLD = "showBuyCoinsGold";
    static inline const std::string SHOW_CHOICE_BIRD = "showChoiceBird";
    static inline const std::string SHOW_BIG_SHOP = "showBigShop";
    static inline const std::string MENU_NEW_YEAR_BOOSTER = "menuNewYearBooster";
    static inline const std::string SHOW_PETSNAME = "showPetsname";
    static inline const std::string SHOW_WHEEL = "showWheel";
    static inline const std::string WIN_WHEEL = "showMenuWonWheel";
    static inline const std::string SHOW_BONUS_STORE = "showBobusStore";
    static inline const std::string SHOW_WIN_PITOMNIK_ELEMENT = "showPitomnikItem";
    static inline const std::string SHOW_NOT_CONNECT = "show_not_connect";
    static inline const std::string MENU_INFORMATION = "menuInformation";
    static inline const std::string MENU_FORCE_UPDATE = "menuForceUpdate";
    static inline const std::string MENU_CHOICE_SYNCH = "menu_choice_synch";
    static inline const std::string LAST_LEVEL_IN_GAME = "lastLevelInGame";

    /// One open dialog: the key it was opened with, its layout key and the dialog.
    struct Entry {
        std::string key;
        std::string dialogKey;
        std::shared_ptr<BaseVexelDialog> window;
    };

    /// The calls into the game server's facade, the mob server and the sounds, as settable
    /// functions (connected by default; tests replace them).
    struct Neighbours {
        /// Connection.endGame(location, level, score, stars, success, passed friend,
        /// destroyed rows, boosters used, saved nestlings).
        std::function<void(int32_t, int32_t, int32_t, int32_t, int32_t, const std::string&, int32_t, int32_t,
                           int32_t)>
            endGame;
        std::function<void()> newGame;           // Connection.newGame
        std::function<void()> justOpenLocation;  // Connection.justOpenLocation
        /// Connection.sendCheckProgressSoc: the callback gets false when the server's progress was taken
        /// over.
        std::function<void(std::function<void(bool)>)> sendCheckProgressSoc;
        /// ConnectMobServer.auth(callback, quiet).
        std::function<void(std::function<void(bool)>, bool)> mobServerAuth;
        std::function<void(const std::string&, double)> playSound;  // SoundManager.playSound(name, volume)
    };
    static Neighbours& neighbours();

    /// The manager (made on the first call).
    static DisplayManager& getInstance();
    /// Whether the start-up has made the manager.
    static bool exists();

    /// Opens the dialog of the key, completely before it returns; a missing record is a new one.
    static void openDialog(const std::string& key, DialogDataPtr record = nullptr);
    /// Closes the most recently listed dialog (the Back key); never the progress choice.
    static void closeLastDialog(const std::string& key = "");
    static bool dialogIsShowed(const std::string& key);
    static int countWindows();
    /// Hides the child of the display-list stage that has this display name.
    static void hideDialog(const std::string& name);
    /// Unlists the first entry of that layout key.
    static void removeDialogFromAdded(const std::string& layoutKey);
    /// Shows the tutorial step (level, step) when allowed and defined, else calls back.
    static void addTutorial(int32_t level, int32_t step, std::function<void()> callback = nullptr,
                            std::shared_ptr<vexel::DisplayNode> target = nullptr);
    static const std::vector<Entry>& addedDIalogs() {
        forgetGone();
        return list();
    }

    // The level screen.
    /// Whether the map comes back when the level screen is taken down (a replay clears it).
    static inline bool SHOW_MAP_ON_PLAY_WINDOW_DESTROYED = true;
    std::shared_ptr<PlayWindow> playWindow;
    std::shared_ptr<BaseVexelDialog> noConnectMenu;

    /// Starts the level (1 to 15) of the location (from 1).
    void addPlayWindow(int32_t location, int32_t level);
    /// Builds the level screen of the player's last played location and level.
    void createPlayWindow(const nlohmann::json& levelData = nullptr);
    /// The level screen has torn itself down.
    void onPlayWindowDestroyed();
    /// Checks progress with the server, then opens the start dialog or refreshes the map.
    void showMenuStart(const DialogDataPtr& record);
    /// Reports a finished level to the achievements counters.
    void sendEndGameData(const DialogData& record, bool won = false);
    void rotateScreen();

    /// Drops the manager and the list (end of the run).
    static void shutdown();
    /// Drops the manager, the list, the watches and the neighbours (tests start clean).
    static void resetForTests();

private:
    DisplayManager();
    using Builder = std::function<std::shared_ptr<BaseVexelDialog>(DisplayManager&, const std::string& key,
                                                                   const DialogDataPtr& record)>;
    static const std::map<std::string, Builder>& builders();

    void onOpenDialog(const GuiEvent& event);
    std::shared_ptr<BaseVexelDialog> buildWon(const DialogDataPtr& record);
    std::shared_ptr<BaseVexelDialog> buildLost(const DialogDataPtr& record);
    /// True (logged) when this level end was booked already: its record came back.
    bool bookedBefore(const std::string& key, const DialogDataPtr& record);
    /// A result dialog that could not be built: its record's continuation runs all the same,
    /// so the level screen is torn down.
    static void continueWithout(const std::string& key, const DialogDataPtr& record, const std::string& why);
    std::shared_ptr<BaseVexelDialog> buildOutOfCombinations(const std::string& key,
                                                            const DialogDataPtr& record);
    void addToList(const std::string& key, const std::shared_ptr<BaseVexelDialog>& dialog);
    // Made on first use, after the players' registry, so it goes before it at exit.
    static std::vector<Entry>& list();
    /// Unlists dialogs that left the stage unheard: a dialog destroyed by its own removal drops
    /// every listener, the manager's among them, before the manager hears of it.
    static void forgetGone();
    void onHideStarted(BaseVexelDialog* dialog);
    void onRemovedFromStage(BaseVexelDialog* dialog);

    struct Watch {
        vexel::Subscription hideStarted;
        vexel::Subscription removed;
    };
    EventHub events_;
    vexel::Subscription openListener_;
    std::map<BaseVexelDialog*, Watch> watches_;
    // The record of the last level end booked by a result key.
    std::weak_ptr<DialogData> booked_;
};

}  // namespace nestora
