/*
 * Builds the dialog shown before a level and steers it through the dialog queue. start() queues a
 * show request, and showRequest() may run many times: each detour to a shop or to the no-lives
 * dialog slides this dialog out and queues the same request behind the detour. Play starts the
 * level when a life is left, else it takes the no-lives detour. closing_ is set while the dialog
 * is leaving and cleared by showRequest(). The dialog's own step must come off the queue before a
 * detour adds its steps.
 */
#include "game/gui/dialogs/MenuStart.h"

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/figures/JsonValue.h"
#include "game/figures/User.h"
#include "game/figures/UserAmuletes.h"
#include "game/figures/Userlevels.h"
#include "game/gui/DisplayManager.h"
#include "game/gui/dialogs/LevelGoalParts.h"
#include "game/gui/dialogs/TextDialogCreater.h"
#include "game/gui/dialogs/amulethPanel/BaseAmulethPanel.h"
#include "game/gui/dialogs/elements/StarsAnimationWon.h"
#include "game/gui/tutorial/TutorialBase.h"
#include "game/gui/utils/WindowMonitor.h"
#include "game/mobile/Config.h"
#include "game/net/Connection.h"
#include "game/utils/GameUtils.h"
#include "vexel/events/Event.h"

namespace nestora {

namespace {

bool isFriendsStripPart(const std::string& name) {
    // rfind() with position 0 is a prefix test: "FRIEND_ICON__3" matches, while a name with the
    // same text further in does not.
    return name.rfind("FRIEND_ICON__", 0) == 0 || name == "BTN_ARROW_BLUE" || name == "BTN_ARROW_BLUE_LEFT" ||
           name == "BTN_ARROW_BLUE__RIGHT";
}

std::string textOf(const vexel::Payload& payload, const char* key) {
    return JsonValue::toText(payload.data->value(key, nlohmann::json("")));
}

}  // namespace

MenuStart::MenuStart(int32_t location, int32_t level)
    : BaseVexelDialog("MENU_START", nullptr, true, true), location(location), level(level) {
    // Without a definition levelInfo_ stays null: the goal and points parts are then not filled,
    // and the map number is computed from location and level.
    if (auto definition = Userlevels::getLevelInfo(location, level))
        levelInfo_ = LevelInfo::create(*definition);
    keepInsideLandscapeWindow(0, LANDSCAPE_HEIGHT);
}

void MenuStart::start() {
    auto self = std::static_pointer_cast<BaseConstructor>(shared_from_this());
    // The queued step captures the dialog weakly, so the closure does not keep it alive and does
    // nothing once it has gone.
    std::weak_ptr<BaseConstructor> weak = self;
    WindowMonitor::addStack(self, [weak] {
        if (auto dialog = std::dynamic_pointer_cast<MenuStart>(weak.lock())) dialog->showRequest();
    });
    WindowMonitor::activedialog();
    if (TutorialBase::instance) TutorialBase::instance->closeTutorial(true);
}

void MenuStart::showRequest() {
    if (isDestroyed()) return;
    closing_ = false;
    show(KEY_PAUSE);
    // slideOut() drops the subscription, so a return from a detour subscribes again; a repeated
    // request while still subscribed must not add a second listener.
    if (buyBooster_.active()) return;
    buyBooster_ = VexelGlobalEventDispatcher::instance().addEventListener(
        EngineEvents::BUY_BOOSTER, [this](const GameEvent& event) {
            if (event.data.data->contains("type")) onBuyBooster(textOf(event.data, "type"));
        });
}

void MenuStart::onTouchHeader(const std::string& partName) {
    if (partName == "BTN_PINK" || partName == "BTN_PINK_2" || partName == "BTN_BLUE_4")
        play();
    else if (partName == "BTN_CLOSE_BODY")
        closeDialog();
    else
        boosters_.onArrow(partName);
}

void MenuStart::play() {
    if (closing_) return;
    // Takes this dialog's step off the queue, so that the steps added by the no-lives detour are
    // not stuck behind it. initGame() empties the queue anyway.
    WindowMonitor::removeStack();
    // A missing user counts as having no life left.
    if (Config::iam && Config::iam->life() > 0) {
        initGame();
        return;
    }
    waitForNoLivesDialog();
}

void MenuStart::slideOut() {
    closing_ = true;
    buyBooster_.reset();
    // The dialog must survive to be shown again, so it is made invisible instead of being hidden;
    // the queue moves on from the callback.
    not_visible([] { WindowMonitor::activedialog(); });
}

std::function<void()> MenuStart::showAgain() {
    std::weak_ptr<vexel::DisplayNode> weak = shared_from_this();
    return [weak] {
        if (auto dialog = std::dynamic_pointer_cast<MenuStart>(weak.lock())) dialog->showRequest();
    };
}

void MenuStart::waitForNoLivesDialog() {
    // The no-lives dialog queues itself: the show request goes in behind it.
    std::weak_ptr<BaseConstructor> weak = std::static_pointer_cast<BaseConstructor>(shared_from_this());
    // With nothing else waiting, the queue goes from this step alone to empty, then to the
    // no-lives dialog, then to the no-lives dialog followed by this one. If this dialog has gone
    // by then, no return is queued.
    WindowMonitor::addStack(nullptr, [weak, again = showAgain()] {
        WindowMonitor::removeStack();
        DisplayManager::openDialog(DisplayManager::SHOW_NO_MORE_LIVES);
        if (auto dialog = weak.lock()) WindowMonitor::addStack(dialog, again);
    });
    slideOut();
}

void MenuStart::waitForShop(const std::string& key, DialogDataPtr record) {
    // The shop is not queued: its step stays the head until the shop hides and moves the queue on.
    WindowMonitor::addStack(nullptr,
                            [key, record = std::move(record)] { DisplayManager::openDialog(key, record); });
    WindowMonitor::addStack(std::static_pointer_cast<BaseConstructor>(shared_from_this()), showAgain());
    slideOut();
}

void MenuStart::onBuyBooster(const std::string& type) {
    // A second tap during the slide-out would take a step of the running detour off the queue, so
    // taps are ignored until showRequest() clears closing_.
    if (closing_ || isDestroyed()) return;
    WindowMonitor::removeStack();
    auto record = std::make_shared<DialogData>();
    record->boosterName = type;
    waitForShop(DisplayManager::SHOW_SHOP_BOOSTER, record);
}

void MenuStart::onBuyAmulet(const std::string& name) {
    // An amulet already owned needs no shop, so the dialog and the queue are left as they are.
    if (closing_ || isDestroyed() || UserAmuletes::isHasAmulet(name)) return;
    WindowMonitor::removeStack();
    auto record = std::make_shared<DialogData>();
    record->amuletName = name;
    waitForShop(DisplayManager::SHOW_MENU_BUY_AMULET, record);
}

void MenuStart::initGame() {
    if (isDestroyed()) return;
    closing_ = true;
    buyBooster_.reset();
    releaseLevelInfo();
    WindowMonitor::removeAll();
    // The numbers are copied so that the callback does not read members of a dialog that may be
    // gone when it runs.
    const int32_t loc = location, lvl = level;
    hide([loc, lvl] { DisplayManager::getInstance().addPlayWindow(loc, lvl); });
}

void MenuStart::closeDialog() {
    // A second close during the hide is ignored. closing_ is not tested here, so a close is still
    // accepted while the dialog is stepping aside.
    if (typeShow == HIDE || isDestroyed()) return;
    closing_ = true;
    hide();
}

void MenuStart::login() {
    BaseVexelDialog::login();
    closeDialog();
}

bool MenuStart::elementIsEnabledToAdd(const std::string& partName) {
    // Offline, the friends strip and its arrows are not built at all; other parts do not depend on
    // the connection.
    return Config::isOnline() || !isFriendsStripPart(partName);
}

int32_t MenuStart::starsWon() const {
    const auto* record = Userlevels::getLevelById(location, level);
    // A level without a saved record counts as zero stars.
    return record ? JsonValue::intAt(*record, "star") : 0;
}

void MenuStart::onNewElementAdded(const std::string& partName) {
    if (auto holder = part(partName)) boosters_.onPartAdded(partName, holder->object().get());
    // The fallback numbers levels across locations: with 15 levels to a location, location 2 and
    // level 3 give (2 - 1) * 15 + 3 = 18.
    const std::string mapLevel = std::to_string(
        levelInfo_ ? levelInfo_->mapLvl() : (location - 1) * Config::LEVELS_IN_ONE_LOCATION + level);
    if (partName == "TEXT_LEVEL_START") {
        TextDialogCreater::setText(dialog().get(), dialogKey, partName, "", mapLevel,
                                   TextDialogCreater::SET_ZERO);
    } else if (partName == "JEL_TITLE_SUBSTRATE") {
        TextDialogCreater::setText(dialog().get(), dialogKey, partName, "TEXT_LEVEL_START", mapLevel,
                                   TextDialogCreater::JEL_SET_TEXT);
    } else if (partName == "BTN_CLOSE") {
        Config::MAP_MOVE = false;
    } else if (partName == "STARS_ANIMATION_WON") {
        if (auto p = part(partName))
            if (auto stars = std::dynamic_pointer_cast<StarsAnimationWon>(p->object()))
                stars->setStars(starsWon());
    } else if (partName == "AMULETH_PANEL" || partName == "AMULETH_PANEL_SN") {
        auto p = part(partName);
        auto panel = p ? std::dynamic_pointer_cast<BaseAmulethPanel>(p->object()) : nullptr;
        if (!panel) return;
        panel->buyAmuletDialogOnClick = true;
        panel->strBuyFrom = Connection::BUY_FROM_AMULET_GAME_START;
        // The handler captures a raw this, so the subscription is kept in amulets_ for
        // destructor() to end before the base is torn down.
        amulets_.push_back(panel->addEventListener(
            EngineEvents::BUY_AMULET, [this](vexel::Event& e) { onBuyAmulet(textOf(e.data, "name")); }));
    } else if (!levelInfo_) {
        // The branches below dereference the level record and the ones above work without it, so a
        // new branch that reads the record belongs after this test.
        return;
    } else if (partName == "TEXT_TARGET__1") {
        LevelGoalParts::fillGoalText(*this, partName, *levelInfo_);
    } else if (partName == "TEXT_TARGET__2") {
        LevelGoalParts::fillPointsText(
            *this, partName,
            LevelGoalParts::starPoint(*levelInfo_, GameUtils::getTargetForLevel(location, level)));
    } else if (partName == "ICON_TARGET__1") {
        LevelGoalParts::showGoalIcon(*this, partName, *levelInfo_, 0);
    } else if (partName == "ICON_TARGET__2") {
        LevelGoalParts::showPointsIcon(*this, partName);
    }
}

void MenuStart::releaseLevelInfo() {
    if (levelInfo_) levelInfo_->destroy();
}

void MenuStart::destructor() {
    // Nothing is torn down until isMustRemove is set, and a second call does nothing.
    if (!isMustRemove || isDestroyed()) return;
    buyBooster_.reset();
    amulets_.clear();
    boosters_.remove();
    releaseLevelInfo();
    BaseVexelDialog::destructor();
    WindowMonitor::removeAll();
}

}  // namespace nestora
