// The map's return after a level: the centring on the level played, the wait for its stars,
// the glide to the new level and the chain of follow-ups that ends in the next dialog.

#include <memory>

#include "game/config/SoundNames.h"
#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/figures/User.h"
#include "game/friends/mail/BtnMails.h"
#include "game/gui/DisplayManager.h"
#include "game/gui/dialogs/BaseConstructor.h"
#include "game/gui/map/Map.h"
#include "game/gui/map/elements/RoadPoint.h"
#include "game/gui/tutorial/TutorialStep.h"
#include "game/managers/RateBoxApp.h"
#include "game/mobile/Config.h"
#include "game/utils/GameUtils.h"
#include "game/utils/Log.h"
#include "game/utils/SharedManager.h"
#include "game/utils/SoundManager.h"
#include "vexel/animation/Animator.h"

namespace nestora {

namespace {

// Milliseconds handed to later(). kNextLocationMs serves both the open-location menu and the bird
// choice, and kAfterMailMs replaces the chosen dialog's own delay when the mail dialog went first.
constexpr double kTouchesBackMs = 1000;
constexpr double kStartDialogMs = 1000;
constexpr double kNextLocationMs = 2000;
constexpr double kMailMs = 500;
constexpr double kAfterMailMs = 10;

bool browserEdition() {
    return !Config::isMobile;
}

// Anything but an array counts as zero messages, so a failed mail answer cannot raise the count
// the callers compare.
int32_t myMessageCount() {
    const auto messages = GameUtils::getMyMessage();
    return messages.is_array() ? static_cast<int32_t>(messages.size()) : 0;
}

// Zero stands for "nothing stored", and also for a stored value that is not an integer;
// mapTutorial() depends on that reading.
int32_t storedTutorialLevel() {
    const auto stored = SharedManager::getSetting(SharedManager::LAST_MAP_TUTORIAL_LEVEL);
    return stored && stored->is_number_integer() ? stored->get<int32_t>() : 0;
}

// The chain goes on from the dialog's callback, whatever string it is given, so `next` waits until
// the dialog reports back.
void openWonNurseryItem(std::function<void()> next) {
    auto record = std::make_shared<DialogData>();
    record->callback = [next = std::move(next)](const std::string&) { next(); };
    DisplayManager::openDialog(DisplayManager::SHOW_WIN_PITOMNIK_ELEMENT, record);
}

}  // namespace

// The call carries only a weak copy of alive_, which does not prolong the map's life. Functions
// that capture `this` are therefore skipped once the map has let the flag go.
void Map::later(double ms, std::function<void()> fn) {
    std::weak_ptr<bool> alive = alive_;
    vexel::Animator::shared().delayCall(
        [alive, fn = std::move(fn)] {
            if (!alive.expired()) fn();
        },
        ms);
}

void Map::setBlockConditions() {
    if (!Config::iam) {
        showCurrentIsland();
        return;
    }
    User& user = *Config::iam;
    const int32_t last = Config::LEVELS_IN_ONE_LOCATION;
    // A finished location whose successor is still closed.
    if (user.level() == last && user.lastLevl() == last && user.lastLevelwasWon &&
        user.loc() < static_cast<int64_t>(Config::MAX_NUM_LOCATION()))
        IS_BLOCKED = true;
    // The product equals totalLevels() for the game's last level, the same test that picks
    // LAST_LEVEL_IN_GAME in openStartGameDialog(). There the wall is not waited for and the map is
    // shown at once.
    if (user.isNewLoc && user.lastLevl() * user.lastLocaton() != user.totalLevels()) {
        IS_BLOCKED = true;
        // The wall of the completed location must be in view to open: look at it meanwhile.
        centreOnLastLevel();
        wallWait_ = VexelGlobalEventDispatcher::instance().addEventListener(
            EngineEvents::WALL_OF_TREES_ANIM_COMPLETED, [this](const GameEvent&) {
                // One shot: the subscription is dropped before the map moves on, so a second wall
                // event cannot start the return again.
                wallWait_.reset();
                showCurrentIsland();
            });
        return;
    }
    showCurrentIsland();
}

void Map::showCurrentIsland() {
    setMaxY();
    if (!Config::iam) return;
    User& user = *Config::iam;
    // After a click on the sync button the map goes straight to the current level. Otherwise it
    // starts at the level just played, so that onStarsComplete() has a distance to glide.
    if (Config::sychClickBtn)
        moveMapToLevel(user.level(), user.loc(), true);
    else
        moveMapToLevel(user.lastLevl(), user.lastLocaton(), true);
    // The request is consumed here. Touches stay off from this point until callAfterWinGame()
    // gives them back, after the stars, the glide and a possible nursery dialog.
    if (MOVE_TO_NEW_LEVEL_REQUEST) {
        listenToTouches(false);
        SoundManager::playSound(SoundNames::LVL_OPEN);
        if (user.level() == 1) DisplayManager::openDialog(DisplayManager::OPEN_LOCATION);
        MOVE_TO_NEW_LEVEL_REQUEST = false;
        dialogWasShowed = false;
        starsWait_ = VexelGlobalEventDispatcher::instance().addEventListener(
            EngineEvents::ANIMAION_STARS_COMPLETE, [this](const GameEvent&) { onStarsComplete(); });
    } else {
        // Nothing else would lift a block set for this showing (back from the pet screen right
        // after a new location, or at a locked location): the map would stay untouchable.
        IS_BLOCKED = false;
        Config::MAP_MOVE = false;
        if (browserEdition() && !Config::probabilityName.empty())
            openWonNurseryItem([this] { callAfterWinGame(); });
        if (user.lastLevelwasWon) RateBoxApp::showRatingDialog();
    }
    // The flag holds for one showing only; left set, the next return would skip the level just
    // played.
    Config::sychClickBtn = false;
}

void Map::onStarsComplete() {
    starsWait_.reset();
    // The move comes before the easing flags are read, because it is what sets them; unlike the
    // earlier centring it passes false and may ease.
    if (Config::iam) moveMapToLevel(Config::iam->level(), Config::iam->loc(), false);
    IS_BLOCKED = false;
    // A camera already at the new level has nothing to ease: it has arrived.
    if (!easingX_ && !easingY_) {
        onArrival();
        return;
    }
    arrival_ = addEventListener(EngineEvents::MAP_MOVEMENT_OVER, [this](vexel::Event&) {
        // The event alone does not prove arrival: while either axis is still easing the
        // subscription stays and waits for the next one.
        if (!easingX_ && !easingY_) onArrival();
    });
}

void Map::onArrival() {
    arrival_.reset();
    if (Config::iam)
        Log::add("MAP MOVED TO LEVEL " + std::to_string(Config::iam->level()) + " LOCATION " +
                 std::to_string(Config::iam->loc()));
    VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::MAP_MOVEMENT_TO_NEW_LEVEL_OVER);
    // With a won item to show, callAfterWinGame() hangs on that dialog's callback, so touches stay
    // off until then.
    if (browserEdition() && !Config::probabilityName.empty()) {
        openWonNurseryItem([this] { callAfterWinGame(); });
        return;
    }
    callAfterWinGame();
}

void Map::callAfterWinGame() {
    Config::MAP_MOVE = false;
    if (Config::isTamagotchi || !Config::iam) return;
    // Must run before dialogWasShowed is read below: it raises that flag when it asks for a
    // tutorial, and the flag then delays the touches by a second and keeps openStartGameDialog()
    // from opening anything.
    mapTutorial();
    if (dialogWasShowed)
        later(kTouchesBackMs, [this] { listenToTouches(true); });
    else
        listenToTouches(true);
    const User& user = *Config::iam;
    if (browserEdition() && user.currentLvl() == Config::LEVELS_BEFORE_WHEEL && !user.isAnotherLvl) {
        DisplayManager::openDialog(DisplayManager::SHOW_WHEEL);
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    // The rating step may answer after the map is gone, hence the alive check before the start
    // dialog is opened.
    RateBoxApp::showRatingDialog([this, alive] {
        if (!alive.expired()) openStartGameDialog();
    });
}

// Needs Config::iam to be set; callAfterWinGame() checks it first. A level equal to the stored one
// is skipped, so with 7 stored, level 7 asks for no tutorial and level 8 does.
void Map::mapTutorial() {
    const int32_t level = Config::iam->currentLvl();
    const int32_t stored = storedTutorialLevel();
    if (stored != 0 && stored == level) return;
    // Raised before addTutorial(), since the callback may lower it during that very call. In that
    // case the level is not stored below, and the tutorial is asked for again on the next return.
    dialogWasShowed = true;
    std::weak_ptr<bool> alive = alive_;
    auto target = RoadPoint::LAST_POINT_ON_MAP.lock();
    DisplayManager::addTutorial(
        level, 1,
        [this, alive] {
            if (!alive.expired()) dialogWasShowed = false;
        },
        target);
    if (dialogWasShowed) SharedManager::setSetting(SharedManager::LAST_MAP_TUTORIAL_LEVEL, level);
}

void Map::openStartGameDialog() {
    if (dialogWasShowed || !Config::iam) return;
    User& user = *Config::iam;
    BaseConstructor::lisTouch = false;
    const int32_t current = user.currentLvl();
    if (user.ValidOvertakingInLevelFriends() && current > 5)
        DisplayManager::openDialog(DisplayManager::SHOW_PASSED_FRIEND);

    // The branches only choose the next dialog and its delay; nothing is scheduled until the mail
    // has been checked. An empty `pending` means that no dialog follows.
    std::function<void()> pending;
    double delayMs = 0;
    if (user.isLockedOnThisLocation(user.loc())) {
        // At the open-location tutorial's level that tutorial leads instead.
        if (current * 10 + 5 != TutorialStep::TUTOR_OPEN_LOCATION) {
            pending = [] { DisplayManager::openDialog(DisplayManager::MENU_OPEN_LOCATION); };
            delayMs = kNextLocationMs;
        }
    } else if (browserEdition() && current - 1 == Config::tamagotchiMinLevel) {
        pending = [] { DisplayManager::openDialog(DisplayManager::SHOW_CHOICE_BIRD); };
        delayMs = kNextLocationMs;
    } else if (user.lastLevelwasWon && user.lastLevl() * user.lastLocaton() == user.totalLevels()) {
        DisplayManager::openDialog(DisplayManager::LAST_LEVEL_IN_GAME);
    } else {
        Config::MAP_MOVE = true;
        // Copied now, so the dialog opens for the level chosen here even if the user's data
        // changes during the delay, and the function needs no map.
        const int32_t location = user.loc(), level = user.level();
        pending = [location, level] {
            auto record = std::make_shared<DialogData>();
            record->location = location;
            record->level = level;
            DisplayManager::getInstance().showMenuStart(record);
        };
        delayMs = kStartDialogMs;
    }
    // New mail goes first and takes the chosen dialog along, so the two never open on top of each
    // other.
    if (myMessageCount() > BtnMails::ALL_COUNT_MESSAGE) {
        showDialogMessgae(std::move(pending));
        return;
    }
    if (pending) later(delayMs, std::move(pending));
}

void Map::showDialogMessgae(std::function<void()> pending) {
    // Remembering the count keeps the same mail from opening the dialog twice: with 3 remembered
    // and 5 present it opens and stores 5, and another return with 5 stays quiet.
    BtnMails::ALL_COUNT_MESSAGE = myMessageCount();
    auto record = std::make_shared<DialogData>();
    if (pending) {
        std::weak_ptr<bool> alive = alive_;
        record->callback = [this, alive, pending](const std::string&) {
            if (!alive.expired()) later(kAfterMailMs, pending);
        };
    }
    later(kMailMs, [record] { DisplayManager::openDialog(DisplayManager::SHOW_NOTIFICATIONS, record); });
}

void Map::onMapShow() {
    // After a won level openStartGameDialog() does the mail check as part of the chain; checking
    // here too would open the mail in the middle of it.
    if (!Config::iam || Config::iam->lastLevelwasWon) return;
    if (myMessageCount() > BtnMails::ALL_COUNT_MESSAGE) showDialogMessgae();
}

}  // namespace nestora
