/*
 * Opens dialogs by key, keeps the list of those on show, and runs the start and end of a level.
 * openDialog() sends the key and record as an event to the manager's own listener, which picks a
 * builder from the key table; addToList() then puts the built dialog on the stage and watches it
 * until it leaves. The list, the neighbours and the map flag are static and outlive the manager,
 * so shutdown() and resetForTests() clear them by hand. The two result keys book the level before
 * their dialog starts, once per record. addPlayWindow() and onPlayWindowDestroyed() bracket the
 * life of the level screen.
 */
#include "game/gui/DisplayManager.h"

#include <algorithm>
#include <cctype>

#include "game/bonusquests/MenuBonuses.h"
#include "game/config/DialogKey.h"
#include "game/config/SoundNames.h"
#include "game/dailybonus/DailyBonus.h"
#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/figures/JsonValue.h"
#include "game/figures/Smart.h"
#include "game/figures/User.h"
#include "game/figures/Userlevels.h"
#include "game/friends/mail/MenuNotificationCenter.h"
#include "game/gameplay/PlayWindow.h"
#include "game/gui/dialogs/BaseConstructor.h"
#include "game/gui/dialogs/FrameLayout.h"
#include "game/gui/dialogs/MenuAddIcons.h"
#include "game/gui/dialogs/MenuAlert.h"
#include "game/gui/dialogs/MenuAskFriends.h"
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
#include "game/gui/dialogs/MenuFirstScreen.h"
#include "game/gui/dialogs/MenuFriendsNotInGame.h"
#include "game/gui/dialogs/MenuGiveDiscount.h"
#include "game/gui/dialogs/MenuInformation.h"
#include "game/gui/dialogs/MenuLevelFailed.h"
#include "game/gui/dialogs/MenuLevelMission.h"
#include "game/gui/dialogs/MenuNewYearBooster.h"
#include "game/gui/dialogs/MenuNoConnection.h"
#include "game/gui/dialogs/MenuNoLives.h"
#include "game/gui/dialogs/MenuNotEnough.h"
#include "game/gui/dialogs/MenuOutOfCombinations.h"
#include "game/gui/dialogs/MenuPetsLost.h"
#include "game/gui/dialogs/MenuPleaseHelp2.h"
#include "game/gui/dialogs/MenuPseudoBooster.h"
#include "game/gui/dialogs/MenuQuit.h"
#include "game/gui/dialogs/MenuShopAmuleth.h"
#include "game/gui/dialogs/MenuStart.h"
#include "game/gui/dialogs/MenuTips.h"
#include "game/gui/dialogs/MenuUnlockBooster.h"
#include "game/gui/dialogs/MenuWon.h"
#include "game/gui/dialogs/MenuYesNo.h"
#include "game/gui/dialogs/OutOfMoves.h"
#include "game/gui/dialogs/VaranShuffle.h"
#include "game/gui/events/GuiEvent.h"
#include "game/gui/game/VaranContenerHead.h"
#include "game/gui/map/Map.h"
#include "game/gui/tutorial/TutorialBase.h"
#include "game/gui/tutorial/TutorialStep.h"
#include "game/managers/QuestManager.h"
#include "game/mobile/Config.h"
#include "game/mobile/GameScreen.h"
#include "game/mobile/MobilePreloaderVexel.h"
#include "game/net/Connection.h"
#include "game/net/PreLoaderConnect.h"
#include "game/net/mobserver/ConnectMobServer.h"
#include "game/net/socialapi/KroSocApi.h"
#include "game/statistics/KroStatistics.h"
#include "game/tamagotchi/view/MenuChoiceBirds.h"
#include "game/tamagotchi/view/MenuPetsname.h"
#include "game/tamagotchi/view/MenuPitomnikItem.h"
#include "game/tamagotchi/view/TamagotchiView.h"
#include "game/utils/AssetLoader.h"
#include "game/utils/GameUtils.h"
#include "game/utils/LangData.h"
#include "game/utils/Log.h"
#include "game/utils/SharedManager.h"
#include "game/utils/SoundManager.h"
#include "game/wheel/MenuRing.h"
#include "game/wheel/MenuWonWheel.h"
#include "game/wheel/WheelController.h"
#include "vexel/display/Stage.h"
#include "vexel/events/EventType.h"
#include "vexel/runtime/TestReset.h"

namespace nestora {

namespace {

// Kept apart from getInstance() so that exists(), shutdown() and forgetGone() can look at the
// manager without creating one.
std::unique_ptr<DisplayManager>& slot() {
    static std::unique_ptr<DisplayManager> manager;
    return manager;
}

// Wires the outgoing calls to the real network and sound code. Each is a replaceable function that
// may also be empty, so the callers here test it before calling.
DisplayManager::Neighbours defaultNeighbours() {
    DisplayManager::Neighbours n;
    n.endGame = [](int32_t loc, int32_t level, int32_t score, int32_t stars, int32_t success,
                   const std::string& passedFriend, int32_t rows, int32_t boosters, int32_t pets) {
        Connection::endGame(loc, level, score, stars, success, passedFriend, rows, boosters, pets);
    };
    n.newGame = [] { Connection::newGame(); };
    n.justOpenLocation = [] { Connection::justOpenLocation(); };
    n.sendCheckProgressSoc = [](std::function<void(bool)> callback) {
        Connection::sendCheckProgressSoc(std::move(callback));
    };
    n.mobServerAuth = [](std::function<void(bool)> callback, bool quiet) {
        ConnectMobServer::auth(std::move(callback), quiet);
    };
    n.playSound = [](const std::string& name, double volume) { SoundManager::playSound(name, volume); };
    return n;
}

// Builds the dialog, then lets it start (show itself or queue itself).
template <class T, class... Args>
std::shared_ptr<BaseVexelDialog> make(Args&&... args) {
    // start() runs once a shared_ptr owns the finished object, because shared_from_this() does not
    // work inside a constructor. The dialog is not on the stage yet at this point; addToList()
    // puts it there later.
    auto dialog = std::make_shared<T>(std::forward<Args>(args)...);
    dialog->start();
    return dialog;
}

// The friend passed by the new score: the first, highest first, between the old best and the
// new score (equal scores never count); empty when the new score is not above the old best.
std::string overtakenFriend(const nlohmann::json& friends, int32_t oldBest, int32_t newScore) {
    // Relies on the friends being sorted highest first. With an old best of 100, a new score of
    // 300 and friends at 350, 300, 220 and 150, the first two fail the upper bound and the friend
    // at 220 is returned.
    if (newScore <= oldBest || !friends.is_array()) return "";
    for (const auto& f : friends) {
        // A record without a score counts as 0, which lies above the old best only if that is
        // negative.
        const double score = JsonValue::toNumber(f.value("score", nlohmann::json(0)));
        if (score < newScore && score > oldBest)
            return JsonValue::toText(f.value("user_id", nlohmann::json("")));
    }
    return "";
}

// Keys whose dialog keeps the tutorial away.
bool blocksTutorial(const std::string& key) {
    // These texts are compared with the key a dialog was opened under, not with its layout key, so
    // they must match the key constants letter for letter.
    static const char* keys[] = {
        "showBigShop",       "showBuyCoinsGold", "start_game",       "shop",      "showNotifications",
        "showMenuBuyAmulet", "showNoMoreLives",  "MenuOpenLocation", "SHOW_QUIT", "LONG_TIME_NOT_BUY"};
    return std::any_of(std::begin(keys), std::end(keys), [&](const char* k) { return key == k; });
}

// The cast through unsigned char is needed because toupper() is undefined for negative values,
// which a plain char can hold for non-ASCII bytes.
std::string upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

// Returned by reference so that a single call can be swapped for another; resetForTests() puts the
// defaults back.
DisplayManager::Neighbours& DisplayManager::neighbours() {
    static Neighbours n = defaultNeighbours();
    return n;
}

// The manager comes to life on the first call here. openDialog() does not create it, so this has
// to run once before a dialog can open.
DisplayManager& DisplayManager::getInstance() {
    auto& manager = slot();
    if (!manager) manager.reset(new DisplayManager());
    return *manager;
}

bool DisplayManager::exists() {
    return slot() != nullptr;
}

// The listener captures `this`, which works because events_ belongs to the same manager. The cast
// relies on OPEN_DIALOG being sent here with a GuiEvent, as openDialog() does.
DisplayManager::DisplayManager() {
    openListener_ = events_.addEventListener(GuiEvent::OPEN_DIALOG, [this](const GameEvent& event) {
        onOpenDialog(static_cast<const GuiEvent&>(event));
    });
}

// Lives outside the manager, so the static methods can read it even when no manager exists.
std::vector<DisplayManager::Entry>& DisplayManager::list() {
    static std::vector<Entry> entries;
    return entries;
}

// Sweeps out entries whose window is null, destroyed or off the stage. The methods that search or
// count the list call it first, so a dialog that vanished without its events does not block its
// key.
void DisplayManager::forgetGone() {
    auto& entries = list();
    for (auto it = entries.begin(); it != entries.end();) {
        const auto& w = it->window;
        if (w && !w->isDestroyed() && w->stage()) {
            ++it;
            continue;
        }
        // The reference w points into the entry, so the watch must be erased before the entry is.
        // A null window finds no watch and changes nothing.
        if (auto& manager = slot()) manager->watches_.erase(w.get());
        it = entries.erase(it);
    }
}

// The watches go first because their listeners hold a raw pointer to the manager. The list is
// emptied last, so dialogs released by it have no manager to call back.
void DisplayManager::shutdown() {
    if (auto& manager = slot()) {
        manager->watches_.clear();
        manager.reset();
    }
    list().clear();
}

// Besides the manager itself, the map flag and the neighbours have to be restored, since both are
// static and keep whatever a test put there.
void DisplayManager::resetForTests() {
    shutdown();
    SHOW_MAP_ON_PLAY_WINDOW_DESTROYED = true;
    neighbours() = defaultNeighbours();
}

// ----- opening

void DisplayManager::openDialog(const std::string& key, DialogDataPtr record) {
    // Builders read the record without a null check, so a missing one becomes an empty record
    // here.
    if (!record) record = std::make_shared<DialogData>();
    if (exists()) {
        vexel::Payload param(nlohmann::json{{"key", key}});
        // The JSON part carries just the key; the record travels as a reference, so the builder
        // gets the very same object. bookedBefore() depends on that identity.
        param.setRef("dialogData", record);
        GuiEvent event(GuiEvent::OPEN_DIALOG, std::move(param));
        getInstance().events_.dispatchEvent(event);
    }
    // Players in group B lose a running tutorial whenever a dialog is asked for, even if the key
    // was refused or no manager exists. The group is compared without regard to case, so "b"
    // counts too.
    if (TutorialBase::instance && KroSocApi::api && upper(KroSocApi::api->userABGroup()) == "B")
        TutorialBase::instance->closeTutorial();
}

// Refuses a key that is already on show, leaves an unknown key without effect, and lists whatever
// dialog the builder returns. A damaged layout is logged and ends the attempt before the list is
// touched.
void DisplayManager::onOpenDialog(const GuiEvent& event) {
    const std::string key = event.param().data->value("key", std::string());
    const DialogDataPtr* held = event.param().ref<DialogDataPtr>("dialogData");
    const DialogDataPtr record = held && *held ? *held : std::make_shared<DialogData>();
    // Entries of vanished windows go first, or the check below would refuse a key whose dialog is
    // no longer there.
    forgetGone();
    if (dialogIsShowed(key)) {
        Log::add("[NOT SHOW DIALOG] " + key);
        return;
    }
    const auto& table = builders();
    const auto it = table.find(key);
    if (it == table.end()) return;
    std::shared_ptr<BaseVexelDialog> dialog;
    try {
        // A builder may call openDialog() itself. That inner dialog is then built and listed
        // before this call returns, and the outer builder answers null.
        dialog = it->second(*this, key, record);
    } catch (const LayoutError& e) {
        Log::add("[ERROR] dialog " + key + ": " + e.what());
        return;
    }
    // Null is a normal answer: the builder declined, opened something else, or placed its dialog
    // itself.
    if (!dialog) return;
    BaseConstructor::lisTouch = true;
    Log::add("[SHOW DIALOG] " + key);
    addToList(key, dialog);
}

// An entry carries two keys: the one it was opened under, which blocks a second opening, and the
// layout's own, by which hiding and removal find it. Two opening keys may therefore share a
// layout.
void DisplayManager::addToList(const std::string& key, const std::shared_ptr<BaseVexelDialog>& dialog) {
    const std::string layoutKey = dialog->dialogKey;
    dialog->setName(layoutKey);
    // With no stage the dialog is still listed, but the next forgetGone() drops it as long as it
    // stands on no stage.
    if (Config::vexelStage) Config::vexelStage->addChild(dialog);
    list().push_back({key, layoutKey, dialog});
    // The listeners capture a raw pointer on purpose: a shared one, held by a listener of the
    // dialog itself, could keep the dialog alive. The same pointer is the key of its watch.
    BaseVexelDialog* raw = dialog.get();
    Watch& watch = watches_[raw];
    watch.hideStarted = dialog->addEventListener(EngineEvents::DIALOG_HIDE_STARTED,
                                                 [this, raw](vexel::Event&) { onHideStarted(raw); });
    watch.removed = dialog->addEventListener(vexel::EventType::RemovedFromStage,
                                             [this, raw](vexel::Event&) { onRemovedFromStage(raw); });
    VexelGlobalEventDispatcher::instance().dispatchEventWith(
        EngineEvents::DIALOG_SHOW, false, vexel::Payload(nlohmann::json{{"dialogKey", layoutKey}}));
    auto& play = neighbours().playSound;
    // An empty function means silence; by now the dialog is already listed and announced.
    if (!play) return;
    if (layoutKey == "MENU_BET_FRIEND" || layoutKey == "MENU_PASSED_FRIEND" ||
        layoutKey == "MENU_DAILY_BONUS")
        play(SoundNames::WIND_OPEN_1, 0);
    else
        play(SoundNames::WINDOW_OPEN_CLOSE, 1);
}

// The entry leaves the list when hiding starts, not when it ends, so the same key can be opened
// again while the old dialog is still closing.
void DisplayManager::onHideStarted(BaseVexelDialog* dialog) {
    removeDialogFromAdded(dialog->dialogKey);
    auto it = watches_.find(dialog);
    // Only the hide listener is dropped, so a repeated hide does not take out another entry with
    // the same layout key. The removal listener stays, because the teardown in
    // onRemovedFromStage() still has to come.
    if (it != watches_.end()) it->second.hideStarted.reset();
    if (auto& play = neighbours().playSound) play(SoundNames::WINDOW_OPEN_CLOSE, 1);
}

void DisplayManager::onRemovedFromStage(BaseVexelDialog* dialog) {
    // The parent may hold the last reference, so this one keeps the dialog alive until the end of
    // the method.
    auto pin = std::static_pointer_cast<vexel::DisplayNode>(dialog->shared_from_this());
    const std::string layoutKey = dialog->dialogKey;
    // Dropped before the dialog is taken from its parent, so that this removal does not lead back
    // into this method.
    watches_.erase(dialog);
    if (dialog->parent()) dialog->removeFromParent(false);
    // A dialog may have been torn down on another path already; the check keeps destructor() from
    // running twice.
    if (!dialog->isDestroyed()) dialog->destructor();
    // Matters for a dialog taken off the stage without a hide. After a normal hide its entry is
    // already gone.
    removeDialogFromAdded(layoutKey);
}

// ----- the key table

const std::map<std::string, DisplayManager::Builder>& DisplayManager::builders() {
    using R = const DialogDataPtr&;
    using K = const std::string&;
    using M = DisplayManager&;
    // Built on the first call and shared from then on. A builder returns a started dialog for
    // onOpenDialog() to stage and list, or null when nothing is to be listed. It may throw
    // LayoutError, which onOpenDialog() catches, while other exceptions pass through.
    static const std::map<std::string, Builder> table = {
        {SHOW_PITOMNIK, [](M, K, R) { return make<TamagotchiView>(); }},
        {SHOW_SHOP, [](M, K, R) { return make<MenuShopAmuleth>(); }},
        {SHOW_START_GAME,
         [](M, K, R r) -> std::shared_ptr<BaseVexelDialog> {
             // The start dialog belongs to the map, so a request from inside a level or the
             // tamagotchi is dropped.
             if (Config::isIngame || Config::isTamagotchi) return nullptr;
             // createPlayWindow() takes its location and level from these same two user fields.
             if (Config::iam) {
                 Config::iam->setLastLocaton(r->location);
                 Config::iam->setLastLevl(r->level);
             }
             return make<MenuStart>(r->location, r->level);
         }},
        {SHOW_LOSE_GAME, [](M m, K, R r) { return m.buildLost(r); }},
        {SHOW_WIN_GAME, [](M m, K, R r) { return m.buildWon(r); }},
        {SHOW_MENU_NOT_ENOUGH,
         [](M, K, R r) {
             // A tutorial still running is ended before the message is built.
             TutorialBase::abortAny();
             const std::string text = r->text.value_or(MenuNotEnough::LEVEL_CLEARED);
             // The next dialog must get this same record object, since bookedBefore() recognises a
             // level end by pointer. The shared copy also keeps the record alive until the step
             // runs.
             DialogDataPtr same = r;
             auto next = [same, text] {
                 // Just the LEVEL_FAILED text leads to the lost dialog; any other text, including
                 // the default for a missing one, leads to the won dialog.
                 openDialog(text == MenuNotEnough::LEVEL_FAILED ? SHOW_LOSE_GAME : SHOW_WIN_GAME, same);
             };
             return make<MenuNotEnough>(r->colorType.value_or(MenuNotEnough::GREEN), text, next);
         }},
        {SHOW_SHOP_BOOSTER,
         [](M, K, R r) -> std::shared_ptr<BaseVexelDialog> {
             // The layout error is caught first and passed on, so that the wider handler below
             // cannot swallow it and onOpenDialog() still logs it.
             try {
                 return r->typeStore
                            ? make<MenuBuyBooster>(r->boosterName, r->callback, r->restartGame, r->reason,
                                                   r->typeStore)
                            : make<MenuBuyBooster>(r->boosterName, r->callback, r->restartGame, r->reason);
             } catch (const LayoutError&) {
                 throw;
             } catch (const std::runtime_error&) {
                 // A booster the catalogue lacks: the catalogue has logged it; no dialog.
                 return nullptr;
             }
         }},
        {SHOW_UNLOCK_BOOSTER, [](M, K, R r) { return make<MenuUnlockBooster>(r->boosterName, r->callback); }},
        {SHOW_COMICS,
         [](M m, K, R) -> std::shared_ptr<BaseVexelDialog> {
             SharedManager::setSetting("onceTutorial", nullptr);
             SharedManager::setSetting("onceTutorialTamagotchi", nullptr);
             KroStatistics::trackCustom(KroStatistics::CUSTOM_TUTOR_WELCOME_SHOW);
             // Outside the social interface, or after the first load, there is no welcome screen:
             // level 1 of location 1 starts at once, and null is returned because the level screen
             // is not a dialog.
             if (TutorialStep::FIRST_LOAD == 1 && Config::isSocialGUI) return make<MenuFirstScreen>();
             m.addPlayWindow(1, 1);
             return nullptr;
         }},
        {SHOW_TUTORIAL, [](M, K, R) { return std::shared_ptr<BaseVexelDialog>(); }},
        {SHOW_QUIT, [](M, K, R) { return make<MenuQuit>(); }},
        {SHOW_INGAME_BOOSTER_USING,
         [](M, K, R r) { return make<MenuYesNo>(r->boosterName, r->callback, r->isSpecBlock); }},
        {SHOW_INVITE_FRIENDS, [](M, K, R) { return std::shared_ptr<BaseVexelDialog>(); }},
        {SHOW_ISLAND_COMPLETED, [](M, K, R) { return std::shared_ptr<BaseVexelDialog>(); }},
        {SHOW_SEND_WELCOM_GIFT, [](M, K, R) { return std::shared_ptr<BaseVexelDialog>(); }},
        {SHOW_OUT_OF_MOVES, [](M, K, R r) { return make<OutOfMoves>(r->levelInfo); }},
        {SHOW_ASK_FRIENDS,
         [](M, K, R r) -> std::shared_ptr<BaseVexelDialog> {
             if (!Config::isSocialGUI) return make<MenuAskFriendsMOB>();
             // Copied out of the record because the answer may come after this builder has
             // returned and its reference to the record is gone.
             auto opener = r->callback;
             return make<MenuAskFriends>(r->typeHelp, [opener](const std::vector<SocApiUser>& friends) {
                 // The opener hears the friends as the JSON text of their records.
                 if (opener) opener(nlohmann::json(friends).dump());
             });
         }},
        {SHOW_NO_MORE_LIVES, [](M, K, R) { return make<MenuNoLives>(); }},
        {SHOW_NOTIFICATIONS,
         [](M, K, R r) -> std::shared_ptr<BaseVexelDialog> {
             // Offline the request ends here without a message, unlike the wheel, which opens a
             // notice.
             if (!Config::isOnline()) return nullptr;
             return make<MenuNotificationCenter>(r->callback);
         }},
        {FB_CONNECT_01, [](M, K, R) { return make<MenuFbConnect>(); }},
        {SHOW_PETS_LOST, [](M, K, R) { return make<MenuPetsLost>(); }},
        {SHOW_BLOCK_LOST, [](M, K, R) { return make<MenuBlockLost>(); }},
        {SHOW_READY_GO, [](M, K, R r) { return make<MenuLevelMission>(r->callback); }},
        {SHOW_PASSED_FRIEND, [](M, K, R) { return make<MenuBetLevelFriend>(); }},
        {SHOW_PASSED_FRIEND_SCORE, [](M, K, R r) { return make<MenuBetScoreFriend>(r->callback); }},
        {DAILY_BONUS, [](M, K, R) { return make<DailyBonus>(); }},
        {OPEN_LOCATION,
         [](M, K, R) -> std::shared_ptr<BaseVexelDialog> {
             // Placed on the stage directly and never listed.
             auto dialog = make<MenuCityCompleted>(MenuCityCompleted::LastLevelInLocation);
             // addToList() is bypassed, so the name is set by hand for hideDialog() to find. The
             // dialog gets no watch, does not count in countWindows() and does not block a second
             // opening.
             dialog->setName(dialog->dialogKey);
             if (Config::vexelStage) Config::vexelStage->addChild(dialog);
             return nullptr;
         }},
        {MENU_PLEASE_HELP_2, [](M, K, R) { return make<MenuPleaseHelp2>(); }},
        {MENU_OPEN_LOCATION,
         [](M, K, R) -> std::shared_ptr<BaseVexelDialog> {
             // This key opens nothing on the screen; it just passes the request to the network
             // side.
             if (auto& open = neighbours().justOpenLocation) open();
             return nullptr;
         }},
        {SHOW_NO_CONNECTION,
         [](M m, K, R) {
             auto dialog = make<MenuNoConnection>();
             m.noConnectMenu = dialog;
             return dialog;
         }},
        {SHOW_MENU_BUY_AMULET,
         [](M, K, R r) -> std::shared_ptr<BaseVexelDialog> {
             try {
                 // Errors are handled as for the boosters: a layout error goes on to
                 // onOpenDialog(), and a missing price ends quietly.
                 return make<MenuBuyAmulet>(r->amuletName, r->callback);
             } catch (const LayoutError&) {
                 throw;
             } catch (const std::runtime_error&) {
                 // An amulet the catalogue has no price for: the catalogue has logged it; no dialog.
                 return nullptr;
             }
         }},
        {SHOW_VARAN_HED,
         [](M, K, R) -> std::shared_ptr<BaseVexelDialog> {
             // While the flag is up the request is dropped, so a second head is not built over a
             // running one.
             if (VaranContenerHead::animatinShow) return nullptr;
             return make<VaranContenerHead>();
         }},
        {SHOW_OUT_OF_COMBINATIONS, [](M m, K k, R r) { return m.buildOutOfCombinations(k, r); }},
        {SHOW_PSEUDO_BOOSTER_SHUFFLE_IF_POSSIBLE,
         [](M m, K k, R r) {
             // Without a rule object the level counts as 0 for the availability check. If the
             // shuffle is not available, the request falls back to the ordinary no-combinations
             // path with the same record.
             const int32_t mapLevel = r->levelInfo ? r->levelInfo->mapLvl() : 0;
             if (MenuPseudoBooster::isAvailable(mapLevel)) return make<MenuPseudoBooster>(r);
             return m.buildOutOfCombinations(k, r);
         }},
        {SHOW_INVITE_NOT_INGAME_FRIEND, [](M, K, R) { return make<MenuFriendsNotInGame>(); }},
        {SHOW_BONUS, [](M, K, R) { return make<MenuBonuses>(); }},
        {SHOW_LONG_TIME_NOT_BUY, [](M, K, R r) { return make<MenuGiveDiscount>(r->callback); }},
        {SHOW_VARAN_SHUFLLE,
         [](M, K, R) -> std::shared_ptr<BaseVexelDialog> {
             // Played as a closing at once: placed on the stage directly and never listed.
             auto shuffle = std::make_shared<VaranShuffle>();
             // Here the node is named and staged before start(), the reverse of make(), which
             // starts a dialog before it has a stage.
             shuffle->setName(shuffle->dialogKey);
             if (Config::vexelStage) Config::vexelStage->addChild(shuffle);
             shuffle->start();
             return nullptr;
         }},
        {SHOW_BUY_COINS_GOLD,
         [](M, K, R r) {
             // The store type is handed over only when the record has one; otherwise the dialog's
             // constructor is called without it.
             return r->typeStore ? make<MenuAddIcons>(r->callback, r->typeStore)
                                 : make<MenuAddIcons>(r->callback);
         }},
        {SHOW_CHOICE_BIRD, [](M, K, R) { return make<MenuChoiceBirds>(); }},
        {SHOW_BIG_SHOP, [](M, K, R r) { return make<MenuBigShop>(r->typeStore); }},
        {MENU_NEW_YEAR_BOOSTER, [](M, K, R) { return make<MenuNewYearBooster>(); }},
        {SHOW_PETSNAME, [](M, K, R r) { return make<MenuPetsname>(r); }},
        {SHOW_WHEEL,
         [](M, K, R) -> std::shared_ptr<BaseVexelDialog> {
             // The sectors are the game server's: without its configuration there is no wheel,
             // and an offline player is told why nothing opened.
             if (!WheelController::getInstance().checkConfiguration()) {
                 // The notice is opened from inside this builder and lists itself; the null below
                 // then tells the outer call that there is no wheel to list.
                 if (!Config::isOnline()) openDialog(SHOW_NOT_CONNECT);
                 return nullptr;
             }
             return make<MenuRing>();
         }},
        {WIN_WHEEL, [](M, K, R) { return make<MenuWonWheel>(); }},
        {SHOW_BONUS_STORE, [](M, K, R r) { return make<MenuBonusStore>(r->amuletName, r->callback); }},
        {SHOW_WIN_PITOMNIK_ELEMENT, [](M, K, R r) { return make<MenuPitomnikItem>(r->callback); }},
        {SHOW_NOT_CONNECT,
         [](M, K, R r) {
             return make<MenuTips>(LangData::get("TEXT_NO_CONNECTION"), true, true, r->callback, true);
         }},
        {MENU_INFORMATION, [](M, K, R r) { return make<MenuInformation>(r->callback); }},
        {MENU_FORCE_UPDATE, [](M, K, R) { return make<MenuAlert>(); }},
        {MENU_CHOICE_SYNCH, [](M, K, R r) { return make<MenuChoiceSynch>(r->object, r->callback); }},
        {LAST_LEVEL_IN_GAME,
         [](M, K, R) { return make<MenuCityCompleted>(MenuCityCompleted::LastLeveInGamme); }},
    };
    return table;
}

std::shared_ptr<BaseVexelDialog> DisplayManager::buildOutOfCombinations(const std::string&,
                                                                        const DialogDataPtr& record) {
    // Without an offer to make, the same record goes on to the not-enough dialog, from which the
    // level end follows. That dialog is listed by the inner call, hence the null.
    if (MenuOutOfCombinations::isAvailable()) return make<MenuOutOfCombinations>(record);
    openDialog(SHOW_MENU_NOT_ENOUGH, record);
    return nullptr;
}

// Each result key books its level once the dialog object exists, then shows it; a dialog
// that cannot be built (its layout is damaged) still books the level and lets the level
// screen go. A record seen before books nothing again.
std::shared_ptr<BaseVexelDialog> DisplayManager::buildWon(const DialogDataPtr& r) {
    // The order below matters: old best, friend and reward are read first, then the level is
    // booked, and the dialog starts last. Moving addLevel() up would compare the new score with
    // itself and find no friend passed.
    if (bookedBefore(SHOW_WIN_GAME, r)) return nullptr;
    const int32_t location = r->location, level = r->level, stars = r->stars, newScore = r->score;
    const int32_t oldBest = Userlevels::myScoreInLevel(level, location);
    const nlohmann::json friends =
        Config::iam ? Config::iam->getFriendsByLevel(location, level) : nlohmann::json::array();
    const std::string passedFriend = overtakenFriend(friends, oldBest, newScore);
    // Recorded before addLevel(), so it holds the level the user stood at before this win.
    if (Config::iam) Config::iam->oldLevel = Config::iam->currentLvl();
    const bool reward = Userlevels::isGetMoneyByLevel(location, level, stars);
    std::shared_ptr<MenuWon> dialog;
    std::string failure;
    // A layout error is kept as text instead of leaving the method, so the win is still booked
    // below. Other exceptions do leave it, and then nothing has been booked.
    try {
        dialog = std::make_shared<MenuWon>(r->levelInfo, r->callback, stars, passedFriend, reward);
    } catch (const LayoutError& e) {
        failure = e.what();
    }
    // The rule object counts the nestlings really saved in the level.
    const int32_t savedPets = r->levelInfo ? r->levelInfo->eggsSaveCount() : r->savePets;
    Userlevels::addLevel(location, level, newScore, stars, savedPets);
    // Marked before the outgoing calls, so a repeated opening with this record from inside one of
    // them is refused.
    booked_ = r;
    if (auto& end = neighbours().endGame)
        end(location, level, newScore, stars, 1, "", r->countLineDestroy, 0, savedPets);
    // The level end clears the player's passed friend; the bet dialog after the won one needs it.
    if (Config::iam) Config::iam->lastLevelPassedFriend = passedFriend;
    MenuWon::index = GameUtils::getTargetForLevel(location, level);
    // Comes after addLevel(), so the totals sent to the quests already include this level.
    sendEndGameData(*r, true);
    if (!dialog) {
        continueWithout(SHOW_WIN_GAME, r, failure);
        return nullptr;
    }
    // Held back until the booking is done, so the dialog does not start before the new result is
    // stored.
    dialog->start();
    return dialog;
}

// Follows the same pattern as buildWon(), but does not call addLevel(): a loss leaves the stored
// scores and stars alone and is reported with success 0 and the record's own count of saved pets.
std::shared_ptr<BaseVexelDialog> DisplayManager::buildLost(const DialogDataPtr& r) {
    if (bookedBefore(SHOW_LOSE_GAME, r)) return nullptr;
    std::shared_ptr<MenuLevelFailed> dialog;
    std::string failure;
    try {
        dialog = std::make_shared<MenuLevelFailed>(r->levelInfo, r->callback);
    } catch (const LayoutError& e) {
        failure = e.what();
    }
    // Set even when the dialog could not be built, so a second request does not report the loss
    // again.
    booked_ = r;
    if (auto& end = neighbours().endGame)
        end(r->location, r->level, r->score, r->stars, 0, "", r->countLineDestroy, 0, r->savePets);
    sendEndGameData(*r, false);
    if (!dialog) {
        continueWithout(SHOW_LOSE_GAME, r, failure);
        return nullptr;
    }
    dialog->start();
    return dialog;
}

// Compares the record objects, not their contents: two level ends with equal numbers are still
// two. The held reference is weak, so once the old record is gone it locks to null and cannot
// match a new one.
bool DisplayManager::bookedBefore(const std::string& key, const DialogDataPtr& record) {
    if (!record || booked_.lock() != record) return false;
    Log::add("[NOT SHOW DIALOG] " + key + " (this level end is booked already)");
    return true;
}

void DisplayManager::continueWithout(const std::string& key, const DialogDataPtr& record,
                                     const std::string& why) {
    // The callback is what lets the level screen go on. Without this call the player would stay in
    // a finished level with no dialog to leave it by.
    Log::add("[ERROR] dialog " + key + ": " + why + "; the level ends without it");
    if (record->callback) record->callback("");
}

// ----- the list

void DisplayManager::closeLastDialog(const std::string&) {
    // Swept first so that the last entry is a window really on the stage; an empty list then ends
    // the call.
    forgetGone();
    if (list().empty()) return;
    // The position is kept as an index and the window as a shared pointer, because closeDialog()
    // may remove the entry from the list and with it the list's own reference.
    const size_t at = list().size() - 1;
    auto window = list()[at].window;
    // The synchronisation dialog cannot be dismissed this way, and while it is last nothing
    // beneath it is closed either.
    if (list()[at].dialogKey == DialogKey::menuSunc) return;
    window->closeDialog();
    // With three entries the index is 2. If closing started a hide, the list is down to two and
    // the test fails; if the entry is still there, it is told to hide, unless it is hiding
    // already.
    if (at < list().size()) {
        auto& still = list()[at].window;
        if (still && still->typeShow != BaseConstructor::HIDE) still->hide();
    }
}

// Looks at the opening key. Dialogs that builders put on the stage themselves are not seen here,
// nor are those that have begun to hide.
bool DisplayManager::dialogIsShowed(const std::string& key) {
    forgetGone();
    return std::any_of(list().begin(), list().end(), [&](const Entry& e) { return e.key == key; });
}

int DisplayManager::countWindows() {
    forgetGone();
    return static_cast<int>(list().size());
}

// Searches the stage and not the list, so it also reaches dialogs that were never listed. The
// first child with the name decides, even if it is no dialog.
void DisplayManager::hideDialog(const std::string& name) {
    if (!Config::vexelStage) return;
    for (const auto& child : Config::vexelStage->children()) {
        if (child->name() != name) continue;
        if (auto player = std::dynamic_pointer_cast<BaseConstructor>(child)) player->hide();
        // Leaving at once also matters for the loop: hide() may change the stage's children, and
        // going on would then use a stale iterator.
        return;
    }
}

// Removes the first entry with this layout key and does nothing when there is none, so the hide
// and the later removal may both call it.
void DisplayManager::removeDialogFromAdded(const std::string& layoutKey) {
    auto it =
        std::find_if(list().begin(), list().end(), [&](const Entry& e) { return e.dialogKey == layoutKey; });
    if (it != list().end()) list().erase(it);
}

// Has three outcomes: a blocking dialog ends the call with neither a tutorial nor the callback; an
// existing tutorial takes the callback over; a step without one runs the callback at once.
void DisplayManager::addTutorial(int32_t level, int32_t step, std::function<void()> callback,
                                 std::shared_ptr<vexel::DisplayNode> target) {
    forgetGone();
    if (std::any_of(list().begin(), list().end(), [](const Entry& e) { return blocksTutorial(e.key); }))
        return;
    if (TutorialStep::hasTutorial(level, step)) {
        auto tutorial = TutorialBase::create(level, step, std::move(callback), std::move(target));
        // Only an overlay that has drawn its first sub-step stays.
        if (TutorialBase::instance != tutorial.get()) return;
        tutorial->setName("tutorial");
        if (auto& stage = Config::vexelStage) {
            // The preloader's curtain covers the screen it is changing: an overlay asked for
            // while it is still up (the map's tutorial after a level) goes beneath it.
            int at = stage->numChildren();
            for (int i = 0; i < stage->numChildren(); ++i)
                if (dynamic_cast<MobilePreloaderVexel*>(stage->getChildAt(i).get())) {
                    at = i;
                    break;
                }
            stage->addChildAt(tutorial, at);
        }
        return;
    }
    // The caller waits for this to go on, so a step without a tutorial must still answer.
    if (callback) callback();
}

// ----- the level screen

void DisplayManager::addPlayWindow(int32_t location, int32_t level) {
    // Runs with or without a user; each use of the user below is guarded, and createPlayWindow()
    // falls back to level 1 of location 1.
    auto& user = Config::iam;
    Log::add("Starting level " + std::to_string(level) + " location " + std::to_string(location) + " (" +
             std::to_string(user ? user->currentLvl() : 0) + ")");
    // Levels are numbered through across locations: location 3, level 4 gives two full locations
    // plus 4.
    KroStatistics::trackMission(KroStatistics::MISSION_TYPE_STARTED,
                                (location - 1) * Config::LEVELS_IN_ONE_LOCATION + level, -1);
    KroSocApi::showCrearaDot();
    // Must come before the window is created, because createPlayWindow() takes no level and reads
    // these fields back.
    if (user) {
        user->setLastLevl(level);
        user->setLastLocaton(location);
    }
    if (!Config::isIngame) {
        // From the map, the window is created by the callback of hideMap(), so the code further
        // down must not count on playWindow being set.
        if (auto* root = GameScreen::getInstance()) {
            root->hideMap([this] { createPlayWindow(); });
        } else {
            // With no game screen there is no map to hide, so the flag is set here;
            // onPlayWindowDestroyed() clears it again in the same case.
            Config::isIngame = true;
            createPlayWindow();
        }
    } else {
        // Already in a level, as on a restart: the map is hidden, so the new window can be made at
        // once.
        createPlayWindow();
    }
    if (user) user->reservLife(Config::NUM_OF_RESERV_LIFE);
    if (auto& start = neighbours().newGame) start();
    const auto data = Userlevels::getLevelInfo(location, level);
    // A level without stored data is passed as null JSON.
    const int32_t smart = Smart::instance().calcUserSmart(location, level, data ? *data : nlohmann::json());
    if (user) user->currentSmart = smart;
    Config::UNIQUE_BLOCK_CHANCE = smart;
    // Sent after the new value is stored in both the user and the configuration, so listeners read
    // the current one.
    VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::CHANGE_MY_LEVEL_SMART);
    // Counts repeats of the level the user currently stands at; replaying an earlier level leaves
    // the counter alone.
    if (user && level == user->level() && location == user->loc()) ++user->stat_cur_repeat;
    Map::IS_BLOCKED = true;
}

// The level data is passed to the window unchanged; the place comes from the user's last location
// and level, which addPlayWindow() has just set.
void DisplayManager::createPlayWindow(const nlohmann::json& levelData) {
    Config::isReplay = false;
    const int32_t location = Config::iam ? Config::iam->lastLocaton() : 1;
    const int32_t level = Config::iam ? Config::iam->lastLevl() : 1;
    auto window = std::make_shared<PlayWindow>(location, level, levelData);
    window->create();
    if (auto& play = neighbours().playSound) play(SoundNames::READY_GO_1, 0);
    // Position 0 puts the level beneath everything already on the stage, so open dialogs and the
    // preloader stay above it.
    if (Config::vexelStage) Config::vexelStage->addChildAt(window, 0);
    playWindow = window;
}

void DisplayManager::onPlayWindowDestroyed() {
    // The member is emptied before the teardown, so a call that comes back here during it finds no
    // window. The local reference keeps the window alive through dispose().
    if (auto window = std::move(playWindow)) {
        playWindow.reset();
        if (window->parent()) window->removeFromParent(false);
        window->dispose();
    }
    // With no window to destroy, the map and the event below still follow.
    if (SHOW_MAP_ON_PLAY_WINDOW_DESTROYED) {
        if (auto* root = GameScreen::getInstance())
            root->showMap();
        else
            Config::isIngame = false;
    }
    // The flag works once: whoever clears it skips the map for a single teardown, and the next one
    // shows it again.
    SHOW_MAP_ON_PLAY_WINDOW_DESTROYED = true;
    // Sent last, when playWindow is already empty and the map has been asked for, so a listener
    // may start a new level.
    VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::PLAY_WINDOW_DESTROYED);
}

namespace {

// The dialog shows the level's goals from its data: a level whose location is still being loaded
// (the map reloads after a jump of the progress) waits for its level data, and a level without any
// even then gets no dialog, whose goals would show their bare placeholders.
void openStartGame(const DialogDataPtr& record) {
    if (Userlevels::hasLevelInfo(record->location, record->level)) {
        DisplayManager::openDialog(DisplayManager::SHOW_START_GAME, record);
        return;
    }
    const int32_t location = record->location;
    // The callback shares the record, which stays alive while the location loads.
    AssetLoader::instance().loadLocations({location}, [record, location] {
        // Has to precede the second check, which asks Userlevels and not the loader. If the level
        // is still missing, the attempt ends with a log line and is not repeated.
        Userlevels::loadLevelsForLocation(location);
        if (Userlevels::hasLevelInfo(location, record->level))
            DisplayManager::openDialog(DisplayManager::SHOW_START_GAME, record);
        else
            Log::add("[ERROR] no level data for the start dialog of location " + std::to_string(location) +
                     ", level " + std::to_string(record->level));
    });
}

}  // namespace

// Asks a server about the progress before the start dialog opens: the mobile server without a
// social network, the network's own check with one. Without a network, a call from inside a level
// or the tamagotchi does nothing.
void DisplayManager::showMenuStart(const DialogDataPtr& record) {
    // The map takes over the new data first and is redrawn second. Without a game screen there is
    // nothing to refresh.
    auto refreshMap = [] {
        if (auto* root = GameScreen::getInstance()) {
            root->setActualDataMap();
            root->updateMap();
        }
    };
    if (!Config::isIngame && !Config::isTamagotchi && !KroSocApi::hasNetwork()) {
        auto& auth = neighbours().mobServerAuth;
        if (!auth) return;
        // The two answers have opposite senses: true here refreshes the map and false opens the
        // dialog, while in the social check below true opens the dialog.
        auth(
            [record, refreshMap](bool taken) {
                if (taken)
                    refreshMap();
                else
                    openStartGame(record);
                // Taken down on either answer, so the connection screen does not stay over the map
                // or the dialog.
                PreLoaderConnect::destroy();
            },
            false);
    } else if (KroSocApi::hasNetwork()) {
        auto& check = neighbours().sendCheckProgressSoc;
        if (!check) return;
        check([record, refreshMap](bool sameProgress) {
            if (sameProgress)
                openStartGame(record);
            else
                refreshMap();
        });
    }
}

// Saved birds and cleaned jelly count for a lost level as well, and a zero count sends nothing.
// The level, score, star and location figures go out on a win alone.
void DisplayManager::sendEndGameData(const DialogData& record, bool won) {
    auto& quests = QuestManager::instance();
    if (record.eggsCount > 0) quests.sendEvent("game", "bird", "safe", record.eggsCount);
    if (record.jelly > 0) quests.sendEvent("game", "jelly", "clean", record.jelly);
    if (won) {
        // The figures below are standing totals and not gains of this level, so they are passed
        // with this counting mode, unlike the two amounts above.
        const std::string& max = QuestManager::COUNTING_MAX;
        quests.sendEvent("map", "level", "complete", record.level, "", max);
        quests.sendEvent("map", "score", "total", Userlevels::totalLevelScore(), "", max);
        quests.sendEvent("map", "stars", "total", Userlevels::total_stars, "", max);
        quests.sendEvent("map", "levels", "top", Userlevels::top_levels, "", max);
        quests.sendEvent("map", "locations", "top", Userlevels::top_locations, "", max);
    }
    // Done once, after all events of the level end are in.
    quests.refresh();
}

// A window that is held but not on a stage is left alone.
void DisplayManager::rotateScreen() {
    if (playWindow && playWindow->stage()) playWindow->rotateScreen();
}

namespace {
// Ties resetForTests() to the Owners stage through a namespace-scope object, so it needs no call
// from elsewhere in this code.
const vexel::TestReset resetsDisplayManager{vexel::ResetStage::Owners, &DisplayManager::resetForTests};
}  // namespace

}  // namespace nestora
