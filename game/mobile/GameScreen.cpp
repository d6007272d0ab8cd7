/*
 * Owns the saga map and its menu, takes both off the stage for a level and puts them back
 * afterwards. hideMap only asks for the preloader; the teardown and the caller's callback run one
 * frame after SHOW_PRELOADER arrives. showMap ends in putMapBack, at once or, for a map update,
 * after the assets have loaded again. The first PRELOADER_REMOVED builds a queue of dialog keys,
 * and each showNextDialog call opens one of them. Steps put off to a later frame or a load hold a
 * weak reference where they use the screen, as it may be gone by then.
 */
#include "game/mobile/GameScreen.h"

#include <algorithm>
#include <stdexcept>

#include "game/com/kontagent/KontagentApiWrapper.h"
#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/figures/User.h"
#include "game/figures/UserMail.h"
#include "game/figures/Userlevels.h"
#include "game/gui/dialogs/FrameLayout.h"
#include "game/gui/map/Map.h"
#include "game/gui/map/MapMenu.h"
#include "game/mobile/Config.h"
#include "game/mobile/StartupHooks.h"
#include "game/net/socialapi/Data/FriendsAllList.h"
#include "game/net/socialapi/KroSocApi.h"
#include "game/utils/AssetLoader.h"
#include "game/utils/DataSave.h"
#include "game/utils/GameUtils.h"
#include "game/utils/Log.h"
#include "vexel/animation/Animator.h"

namespace nestora {

namespace {
GameScreen* g_instance = nullptr;
}  // namespace

GameScreen::GameScreen() {
    if (g_instance && Config::DEBUG_MODE) throw std::logic_error("GameScreen can be instantinated only once");
    g_instance = this;
}

GameScreen::~GameScreen() {
    // A screen that has been replaced leaves the registration of its successor alone. The two
    // hooks hold a plain this, so the registered screen empties them as it goes.
    if (g_instance != this) return;
    g_instance = nullptr;
    DataSave::saveMapScale = nullptr;
    Userlevels::showMapAfresh = nullptr;
}

GameScreen* GameScreen::getInstance() {
    return g_instance;
}

void GameScreen::init() {
    if (_initiated) {
        if (Config::DEBUG_MODE) throw std::logic_error("GameScreen can be initiated only once");
        return;
    }
    // Set before the map is built, so hasInited() is already true while the map's own init runs.
    _initiated = true;
    _map = std::make_shared<Map>();
    addChild(_map);
    _map->init();
    // The saved view is written when the application goes to the background.
    DataSave::saveMapScale = [this] {
        if (_map) _map->saveScale();
    };
    Userlevels::showMapAfresh = [this] {
        // A map that is built is cleared first; init then runs in either case.
        if (_map && _map->isInited()) _map->clear();
        if (_map) _map->init();
    };
    addMenu();
    preloaderRemoved_ = VexelGlobalEventDispatcher::instance().addEventListener(
        EngineEvents::PRELOADER_REMOVED, [this](const GameEvent&) { buildDialogStack(); });
    // A resized desktop window gets the menu a fresh run at that size would build.
    resized_ = VexelGlobalEventDispatcher::instance().addEventListener(EngineEvents::STAGE_RESIZED,
                                                                       [this](const GameEvent&) {
                                                                           // While a level is played menu_ is empty and a
                                                                           // resize builds nothing; putMapBack makes the menu
                                                                           // later, at the size of that moment.
                                                                           if (menu_) addMenu();
                                                                       });
}

void GameScreen::buildDialogStack() {
    // Dropping the subscription here keeps later preloader removals from building the queue a
    // second time.
    preloaderRemoved_.reset();
    // The queue now exists even if no dialog qualifies, which tells "built and empty" from "not
    // built yet". The order of the pushes below is the order in which the dialogs open.
    popupDlgStack.emplace();
    auto& hooks = StartupHooks::instance();
    const User* me = Config::iam.get();
    // Counts levels across locations: if a location held 10 levels, level 3 of location 2 would
    // give 3 + (2 - 1) * 10 = 13. Without a player it is 0.
    const int32_t fullLevel = me ? me->level() + (me->loc() - 1) * Config::LEVELS_IN_ONE_LOCATION : 0;
    if (Config::showBonusBooster) popupDlgStack->push_back("menuNewYearBooster");
    if (fullLevel >= Config::LEVELS_BEFORE_WHEEL && !hooks.wheelSpinUsed())
        popupDlgStack->push_back("showWheel");
    if (KroSocApi::canInviteForBonus() && FriendsAllList::allFriendsNoSetup().size() >= 3 && me &&
        me->currentLvl() >= 5)
        popupDlgStack->push_back("show_invite_not_ingame_friend");
    if (!UserMail::getUnlockersFriends().empty()) popupDlgStack->push_back("MenuPleaseHelp2");
    if (!GameUtils::getMyMessage().empty()) popupDlgStack->push_back("showNotifications");
    if (me && me->isLockedOnThisLocation(me->loc()) && !UserMail::isThereUnlockMessage())
        popupDlgStack->push_back("MenuOpenLocation");
    // Opens the first dialog alone; the others stay queued until showNextDialog is called again.
    showNextDialog();
}

void GameScreen::showNextDialog() {
    if (!popupDlgStack || popupDlgStack->empty()) return;
    // The key is copied because pop_front destroys the element. It leaves the queue before the
    // dialog opens, so a nested call would move on to the next key.
    const std::string key = popupDlgStack->front();
    popupDlgStack->pop_front();
    StartupHooks::instance().openDialog(key);
}

void GameScreen::removeDialogStack(const std::string& key) {
    if (!popupDlgStack) return;
    auto it = std::find(popupDlgStack->begin(), popupDlgStack->end(), key);
    if (it != popupDlgStack->end()) popupDlgStack->erase(it);
}

void GameScreen::nextFrame(std::function<void()> fn) {
    vexel::Animator::shared().delayCall(std::move(fn), 0);
}

void GameScreen::hideMap(std::function<void()> callback, bool isIngame) {
    Config::isIngame = isIngame;
    KontagentApiWrapper::screen = isIngame ? 1 : 0;
    auto& bus = VexelGlobalEventDispatcher::instance();
    // The subscription and callBackHide must both be in place before the dispatch at the end,
    // since SHOW_PRELOADER may be answered from within it.
    showPreloader_ = bus.addEventListener(EngineEvents::SHOW_PRELOADER, [this](const GameEvent&) {
        // One request, one answer: a later SHOW_PRELOADER from elsewhere must not hide the map
        // again.
        showPreloader_.reset();
        nextFrame([this, alive = weak_from_this()] {
            if (alive.expired()) return;
            if (_map) {
                _map->clear();
                removeChild(_map.get());
            }
            if (menu_) {
                removeChild(menu_.get(), true);
                menu_.reset();
            }
            // Only a map update drops the loaded map assets, so that showMap loads them afresh.
            // The flag stays set until putMapBack.
            if (_isUpdateMap) AssetLoader::instance().unloadMap(true);
            setAlpha(1);
            // The callback is taken out and the member emptied before the call, so a callback that
            // starts another hideMap can store its own without losing it.
            if (auto cb = std::move(callBackHide)) {
                callBackHide = nullptr;
                cb();
            }
        });
    });
    callBackHide = std::move(callback);
    bus.dispatchEventWith(EngineEvents::ADDITIONAL_ASSETS_LOAD_START, false,
                          vexel::Payload(nlohmann::json{{"type", "map"}}));
}

void GameScreen::showMap() {
    KontagentApiWrapper::screen = 0;
    Config::TEST_LEVEL_REQUEST = false;
    Config::isIngame = false;
    if (!_isUpdateMap) {
        putMapBack();
        return;
    }
    // A map update reloads the locations next to the last played one first.
    AssetLoader::instance().loadMap([this, alive = weak_from_this()] {
        if (!alive.expired()) putMapBack();
    });
}

void GameScreen::putMapBack() {
    // hideMap cleared the map, so it is built again if needed before it returns to the stage.
    if (_map && !_map->isInited()) _map->init();
    // Index 0 puts the map beneath all other children; addMenu then adds the menu on top.
    if (_map && !contains(_map.get())) addChildAt(_map, 0);
    addMenu();
    auto& bus = VexelGlobalEventDispatcher::instance();
    bus.dispatchEventWith(EngineEvents::SAVE_PROGRESS);
    // These events go out a frame after the map and menu were placed. The lambda captures nothing,
    // so it needs no check that the screen is alive.
    nextFrame([] {
        auto& b = VexelGlobalEventDispatcher::instance();
        b.dispatchEventWith(EngineEvents::MAP_SHOW);
        b.dispatchEventWith(EngineEvents::ADDITIONAL_ASSETS_LOAD_END);
    });
    _isUpdateMap = false;
}

void GameScreen::addMenu() {
    // One menu at a time: the map comes back without a preloader too (a login rebuilds it).
    if (menu_) {
        removeChild(menu_.get(), true);
        menu_.reset();
    }
    try {
        menu_ = std::make_shared<MapMenu>();
    } catch (const LayoutError& error) {
        // Downloaded content without the menu: the map still shows and plays.
        Log::add(std::string("[GameScreen] no map menu: ") + error.what());
        menu_.reset();
        return;
    }
    addChild(menu_);
}

void GameScreen::updateMap() {
    // Must be set before hideMap: the delayed teardown reads it to unload the assets, and showMap
    // reads it to load them.
    _isUpdateMap = true;
    hideMap([this] { showMap(); });
}

void GameScreen::setActualDataMap() {
    if (!Config::iam) return;
    User& user = *Config::iam;
    user.setLastLocaton(user.loc());
    if (_map) _map->lastUserLocation = user.loc();
    user.setLastLevl(user.level());
    user.isNewLoc = false;
}

void GameScreen::updateMapVisibility() {
    nextFrame([this, alive = weak_from_this()] {
        if (!alive.expired() && _map) _map->updateLocationsVisibility();
    });
}

}  // namespace nestora
