/*
 * Builds the level screen, then walks the level through its start as a chain of callbacks. The
 * constructor plays the layout; showed() adds the background and finds the field holder; the
 * curtain's event then leads through notice and scroll to startPlay(), in an order set by the
 * level's height. When there is nothing to scroll, beginIntro() goes straight to onIntroEnd(), so
 * play still follows. Callbacks given to tweens and notices hold a weak reference to alive_, which
 * expires with this object. The field is shared and is fetched anew through field() rather than
 * kept.
 */
#include "game/gui/dialogs/MenuInGame.h"

#include <algorithm>
#include <cmath>

#include "game/config/LevelType.h"
#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/figures/JsonValue.h"
#include "game/figures/User.h"
#include "game/figures/levels/LevelInfo.h"
#include "game/gameplay/AmuletManager.h"
#include "game/gameplay/Field.h"
#include "game/gameplay/IngameWindow.h"
#include "game/gui/DisplayManager.h"
#include "game/gui/dialogs/Bg/AllBg.h"
#include "game/gui/dialogs/boosterPanel/IngameBoosterPanel.h"
#include "game/gui/dialogs/elements/FieldContainer.h"
#include "game/gui/dialogs/elements/IngameBirdsContainer.h"
#include "game/gui/dialogs/elements/IngameBorder.h"
#include "game/gui/tutorial/TutorialBase.h"
#include "game/gui/utils/DialogData.h"
#include "game/mobile/Config.h"
#include "game/net/socialapi/KroSocApi.h"
#include "game/utils/GameUtils.h"
#include "game/utils/Log.h"
#include "game/utils/SharedManager.h"
#include "vexel/animation/Animator.h"
#include "vexel/animation/Tween.h"
#include "vexel/events/EventType.h"
#include "vexel/runtime/TestReset.h"

namespace nestora {

namespace {

std::string boosterPanelPart() {
    if (Config::isSocialGUI) return "INGAME_BOOSTER_PANEL_SN";
    return Config::isPortrait ? "INGAME_BOOSTER_PANEL_V" : "INGAME_BOOSTER_PANEL_H";
}

}  // namespace

MenuInGame::MenuInGame()
    : BaseVexelDialog(KEY, nullptr, false, false, GuiPosition::CENTER, GuiPosition::CENTER) {
    bool hasField = false;
    // The holder may first appear in a later frame, so the search goes on until a frame lists it.
    // The throw comes before show(), so a layout that cannot hold a field never starts to play.
    for (int f = 1; f <= totalFrame && !hasField; ++f)
        hasField = layout_->frameLists(f, FieldContainer::NAME_FIELD);
    if (!hasField) {
        throw LayoutError("layout \"" + dialogKey + "\" has no part \"" + FieldContainer::NAME_FIELD + "\"");
    }
    setPositionForDialog();
    // shared_from_this() cannot work inside a constructor, so the callback captures this and tests
    // the token, which expires when the object is freed. shown_ keeps a repeated finish from
    // building the screen twice.
    std::weak_ptr<bool> alive = alive_;
    show(KEY_FINISH, [this, alive] {
        if (!alive.expired() && !shown_) showed();
    });
}

MenuInGame::~MenuInGame() {
    *alive_ = false;
}

std::shared_ptr<Field> MenuInGame::field() {
    return Field::instance();
}

std::shared_ptr<vexel::DisplayGroup> MenuInGame::layerAnimation() const {
    return fContainer_ ? fContainer_->layerAnimation() : nullptr;
}

std::shared_ptr<vexel::DisplayGroup> MenuInGame::layerEffects() const {
    return fContainer_ ? fContainer_->layerEffects() : nullptr;
}

void MenuInGame::setPositionForDialog() {
    BaseVexelDialog::setPositionForDialog();
    if (!dialog_ || Config::isSocialGUI) return;
    // Reset first, so a stage that is no longer tall or portrait keeps no leftover shift. On a
    // tall one, a design height of 1000, a stage of 1200 and a scale of 0.5 would move the screen
    // up by 200 * 0.5 = 100.
    addY_ = 0;
    if (Config::isPortrait && Config::stageHeight > Config::DEFAULT_H_SIZE)
        addY_ = (Config::stageHeight - Config::DEFAULT_H_SIZE) * Config::my_dialog_scale;
    dialog_->setY(dialog_->y() - addY_);
    placeBackground();
}

void MenuInGame::placeBackground() {
    if (!backgroundHolder_ || !dialog_) return;
    // The level screen stands lower on tall stages: the holder takes that back too, or the
    // stage's top band above the field stays black.
    backgroundHolder_->setPosition(-dialog_->x(), -dialog_->y() - IngameWindow::stageOffsetY());
    // The location backgrounds are drawn for the portrait design; a wider stage (landscape)
    // stretches them from the top left until they cover it.
    const double drawn = Config::my_dialog_scale + (Config::scaleFactor - 1);
    // Stays 1 when the drawn scale is zero or less, which also avoids the division. With a drawn
    // scale of 0.5, a stage 0.8 as wide and 0.5 as high as the design asks for 1.6 and 1, and the
    // larger, 1.6, goes to both axes.
    double cover = 1;
    if (drawn > 0)
        cover = std::max({1.0, Config::stageWidth / (Config::DEFAULT_W_SIZE * drawn),
                          Config::stageHeight / (Config::DEFAULT_H_SIZE * drawn)});
    backgroundHolder_->setScale(cover);
}

void MenuInGame::onNewElementAdded(const std::string& partName) {
    if (partName != "INGAME_PANEL_SHADOW_RIGHT" && partName != "INGAME_PANEL_SHADOW_RIGHT__2") return;
    auto shadow = part(partName);
    if (!shadow) return;
    // These factors multiply the values the part arrived with, so they may be applied once per
    // added part: a second pass at a grow of 1.5 would leave it 2.25 times as large.
    shadow->setX(shadow->x() * Config::stageWidth / Config::DEFAULT_W_SIZE);
    shadow->setY(shadow->y() * Config::stageHeight / Config::DEFAULT_H_SIZE);
    const double grow = Config::my_dialog_scale + (Config::scaleFactor - 1);
    shadow->setScaleX(shadow->scaleX() * grow);
    shadow->setScaleY(shadow->scaleY() * grow);
}

// Runs after every layout step and on every resize: the other orientation's parts go.
void MenuInGame::RotateDlg() {
    if (Config::isSocialGUI) return;
    static const char* portraitDrops[] = {"INGAME_SCORE_PANEL", "INGAME_BOOSTER_PANEL", "boosterPanel",
                                          "INGAME_HSETUP"};
    static const char* landscapeDrops[] = {"INGAME_SCORE_PANELV", "INGAME_BOOSTER_PANELV", "boosterPanel",
                                           "INGAME_VSETUP"};
    for (const char* name : Config::isPortrait ? portraitDrops : landscapeDrops)
        if (part(name)) deleteChild(name);
}

void MenuInGame::onTouchHeader(const std::string&) {
    VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::CLICK_USER);
}

void MenuInGame::showed() {
    shown_ = true;
    removePreloader_ = VexelGlobalEventDispatcher::instance().addEventListener(
        EngineEvents::REMOVE_PRELOADER, [this](const GameEvent&) { onRemovePreloader(); });
    addBackground();
    create();
}

void MenuInGame::addBackground() {
    if (!dialog_) return;
    const int32_t location = Config::iam ? Config::iam->lastLocaton() : 1;
    try {
        background_ = std::make_shared<AllBg>(AllBg::keyFor(location));
        // The background's layout has its origin at the stage's top left; its holder takes the
        // inner sprite's offset from there back.
        backgroundHolder_ = std::make_shared<vexel::DisplayGroup>();
        backgroundHolder_->setName("AllBg");
        backgroundHolder_->setTouchable(false);
        backgroundHolder_->addChild(background_);
        placeBackground();
        dialog_->addChildAt(backgroundHolder_, 0);
    } catch (const LayoutError& e) {
        // The level plays on the bare stage rather than not at all.
        Log::add("[MenuInGame] no background: ", e.what());
        background_.reset();
        backgroundHolder_.reset();
    }
}

void MenuInGame::create() {
    fContainer_ = FieldContainer::getFieldInDialog(dialog_);
    if (!fContainer_) {
        Log::add("[MenuInGame] the layout ", dialogKey, " has no field holder \"GAME_FIELD\"");
        return;
    }
    fContainer_->init();
    fContainer_->setSize();
}

std::shared_ptr<IngameBoosterPanel> MenuInGame::carousel() const {
    // Null until beginIntro() has looked the panel up, and also when the part holds something
    // other than the carousel, so callers test the result.
    if (!boosterPanel_) return nullptr;
    return std::dynamic_pointer_cast<IngameBoosterPanel>(boosterPanel_->object());
}

void MenuInGame::setBoosterPanelVisible(bool visible) {
    boosterPanelVisible_ = visible;
    if (auto panel = carousel()) visible ? panel->animatedShow() : panel->animatedHide();
}

void MenuInGame::lockBoosterPanel(bool locked) {
    if (auto panel = carousel()) panel->setLocked(locked);
}

std::shared_ptr<vexel::DisplayNode> MenuInGame::getScoreSprite() const {
    if (Config::isPortrait) return part("INGAME_SCORE_PANEL_V");
    auto panel = part("INGAME_SCORE_PANEL_H");
    return panel ? panel->object() : nullptr;
}

namespace {

std::shared_ptr<vexel::DisplayNode> findByName(const std::shared_ptr<vexel::DisplayNode>& node,
                                               const std::string& name) {
    if (!node) return nullptr;
    if (node->name() == name) return node;
    if (auto* group = dynamic_cast<vexel::DisplayGroup*>(node.get()))
        for (const auto& child : group->children())
            if (auto found = findByName(child, name)) return found;
    return nullptr;
}

}  // namespace

std::optional<vexel::Rect> MenuInGame::scorePanelBounds() const {
    auto score = getScoreSprite();
    if (!score) return std::nullopt;
    for (const char* name : {"INGAME_SCORE_PANEL_BODY", "INGAME_SCORE_PANEL_BODY_H"})
        if (auto body = findByName(score, name); body && body->visible()) {
            const vexel::Rect b = body->getBounds(nullptr);
            if (b.height > 0) return b;
        }
    return score->getBounds(nullptr);
}

void MenuInGame::updateIngameBorder() {
    auto border = part(Config::isPortrait ? "INGAME_SHADOW_V" : "INGAME_SHADOW_H");
    if (!border) return;
    if (auto inside = std::dynamic_pointer_cast<IngameBorder>(border->object()))
        inside->updateScalePosition();
}

void MenuInGame::measureFieldAgain() {
    if (fContainer_) fContainer_->measureAgain();
}

// --- The start of the level ------------------------------------------------------------

void MenuInGame::onRemovePreloader() {
    removePreloader_.reset();
    auto f = field();
    if (!f || !f->levelInfo()) return;
    // The clamp comes before the cast, since -1 as an unsigned number would be 4294967295 and pass
    // for a tall field. afterIntro() makes the opposite test, so the notice comes either here or
    // after the scroll, not twice.
    if (static_cast<uint32_t>(std::max(0, f->levelInfo()->realHeight)) < Config::MIN_SIZE_INFO)
        openNotice([this] { beginIntro(); });
    else
        beginIntro();
}

// The notice's callback goes on with the level. A notice that cannot be shown (its layout
// missing) must not leave the level waiting for ever: the sequence goes on at once.
void MenuInGame::openNotice(std::function<void()> then) {
    auto record = std::make_shared<DialogData>();
    std::weak_ptr<bool> alive = alive_;
    // Shared by the callback and the fallback below. It is set before then() runs, so the level
    // goes on once, whether the notice answers inside openDialog(), later or more than once.
    auto once = std::make_shared<bool>(false);
    record->callback = [alive, then, once](const std::string&) {
        if (alive.expired() || *once) return;
        *once = true;
        then();
    };
    DisplayManager::openDialog(DisplayManager::MENU_INFORMATION, record);
    if (!*once && !DisplayManager::dialogIsShowed(DisplayManager::MENU_INFORMATION)) {
        *once = true;
        then();
    }
}

void MenuInGame::beginIntro() {
    if (auto stored = SharedManager::getSetting(ONCE_TUTORIAL))
        lastTutorLevel_ = JsonValue::toNumber(*stored);
    else
        lastTutorLevel_ = 0;
    TutorialBase::instance = nullptr;
    boosterPanel_ = part(boosterPanelPart());
    // Locked from here until startPlay(), so the boosters stay out of reach during the scroll and
    // a notice that follows it.
    lockBoosterPanel(true);
    auto f = field();
    if (!f || !f->levelInfo() || !f->container()) {
        onIntroEnd();
        return;
    }
    const std::string& type = f->levelInfo()->type;
    if (type == LevelType::BLUE || type == LevelType::YELLOW) {
        onIntroEnd();
        return;
    }
    const int32_t n = f->calcRowScroll();
    if (n <= 0) {
        onIntroEnd();
        return;
    }
    remainingRows_ = n;
    // Two phases begin at n = 9, where more than three rows are left for the first. With n = 12, 7
    // rows go by at an even pace and the last 5 are eased; with n = 8, all 8 go in one eased
    // phase.
    const bool twoPhases = n > ROWS_TO_NEXT_TWEEN && n - ROWS_TO_NEXT_TWEEN > 3;
    const int32_t r = twoPhases ? n - ROWS_TO_NEXT_TWEEN : n;
    addTouchLayer();
    gameEnd_ = VexelGlobalEventDispatcher::instance().addEventListener(
        EngineEvents::LOOSE_GAME_END, [this](const GameEvent&) { stopIntro(); });
    // Whole-number division gives one second for every full five rows, and at least one second: 4
    // or 7 rows take 1000 ms, 15 take 3000 ms.
    startPhase(r, std::max(1, r / 5) * 1000.0, INTRO_DELAY_MS, !twoPhases, !twoPhases);
    AmuletManager::lockAmuletVisibility = true;
    introRunning_ = true;
}

void MenuInGame::startPhase(int32_t rows, double durationMs, double delayMs, bool eased, bool last) {
    auto f = field();
    if (!f || !f->container()) return;
    std::shared_ptr<vexel::DisplayNode> target = f->container();
    tweenMoveField_ = vexel::Tween::create(
        target, durationMs, eased ? vexel::Transition::EaseOutCubic : vexel::Transition::Linear);
    // The goal is counted from the present y, so a second phase goes on where the first stopped.
    // From -840, 7 rows of 70 lead to -350 and the next 5 to 0.
    tweenMoveField_->animate("y", target->y() + rows * CELL);
    tweenMoveField_->setDelay(delayMs);
    std::weak_ptr<bool> alive = alive_;
    tweenMoveField_->onUpdate([this, alive] {
        if (!alive.expired()) onScrollUpdate();
    });
    tweenMoveField_->onComplete([this, alive, last] {
        if (alive.expired()) return;
        last ? onIntroEnd() : onFirstPhaseEnd();
    });
    vexel::Animator::shared().add(tweenMoveField_);
}

// Only the rows near the window stay on the display list while the field scrolls: each row
// scrolled shows the two rows above again and hides one below.
void MenuInGame::onScrollUpdate() {
    auto f = field();
    if (!f || !f->container()) return;
    // Whole rows still to go, the fraction cut off: y = -290 gives 4. Updates that stay within one
    // row are dropped by the next test, so blocks are not put on and taken off again in every
    // frame.
    const auto k = static_cast<int32_t>(std::fabs(f->container()->y() / CELL));
    if (k >= remainingRows_) return;
    // Positions count 9 blocks to a row. from works out as (k - 1) * 9 whatever end() is: for k =
    // 4 it is 27, so 18 blocks fill rows 3 and 4, counted from 0. At k = 0 it is -9 and nothing is
    // added. The two rows overlap those of the step before, so an update that crosses two rows at
    // once leaves no gap.
    const int32_t p = k * 9 + f->end() + 9;
    const int32_t from = p - f->end() - 18;
    if (from >= 0) f->addBlocksFromPosition(from, 18);
    f->removeBlocksFromPosition(p);
    remainingRows_ = k;
}

void MenuInGame::onFirstPhaseEnd() {
    // With the layer gone the last phase cannot be sped up. The finished tween is dropped before
    // startPhase() puts the new one in its place.
    removeTouchLayer();
    cancelTween();
    startPhase(ROWS_TO_NEXT_TWEEN, LAST_PHASE_MS, 0, true, true);
}

void MenuInGame::cancelTween() {
    if (tweenMoveField_) vexel::Animator::shared().remove(tweenMoveField_.get());
    tweenMoveField_.reset();
}

void MenuInGame::onIntroEnd() {
    AmuletManager::lockAmuletVisibility = false;
    introRunning_ = false;
    removeTouchLayer();
    gameEnd_.reset();
    cancelTween();
    if (auto f = field(); f && f->container()) {
        // During the scroll only the rows near the window were kept on the display list, so the
        // container is emptied and the field drawn anew.
        f->container()->removeChildren(0, -1, false);
        f->drawField();
    }
    afterIntro();
}

// The player quit during the scroll: it stops where it is and play never starts.
void MenuInGame::stopIntro() {
    // introRunning_ and the touch layer are left as they are; destructor() sees to both and frees
    // the amulet lock.
    gameEnd_.reset();
    cancelTween();
}

void MenuInGame::addTouchLayer() {
    if (!dialog_ || !fContainer_) return;
    const auto width = static_cast<double>(static_cast<int64_t>(fContainer_->width()));
    const auto height = static_cast<double>(static_cast<int64_t>(fContainer_->height()));
    leyerTouchSpeedMove_ = std::make_shared<vexel::ColorQuad>(std::max(1.0, width), std::max(1.0, height), 0);
    leyerTouchSpeedMove_->setName("leyerTouchSpeedMove");
    // Invisible but hit: the display list hit-tests nothing at opacity 0, and 1/1000 draws as 0.
    leyerTouchSpeedMove_->setAlpha(0.001);
    leyerTouchSpeedMove_->setPivotX(std::floor(width / 2));
    leyerTouchSpeedMove_->setPivotY(std::floor(height / 2));
    leyerTouchSpeedMove_->setTouchable(true);
    leyerTouchSpeedMove_->addEventListener(
        vexel::EventType::Touch,
        [this](vexel::Event& e) {
            if (auto* touch = dynamic_cast<vexel::TouchEvent*>(&e)) onTouchLayer(*touch);
        },
        &layerOwner_);
    dialog_->addChild(leyerTouchSpeedMove_);
}

void MenuInGame::removeTouchLayer() {
    if (!leyerTouchSpeedMove_) return;
    // Moved to a local first: the member is empty at once, so a repeated call does nothing, and
    // the layer stays alive until its removal is done, even when its own touch handler asked for
    // it.
    auto layer = std::move(leyerTouchSpeedMove_);
    layer->removeListenersOwnedBy(&layerOwner_);
    layer->removeFromParent(true);
}

// One finger, one tap, on release: the running phase plays twice as fast from then on.
void MenuInGame::onTouchLayer(const vexel::TouchEvent& event) {
    const auto& touches = event.touches();
    if (touches.size() != 1 || touches.front().tapCount != 1 ||
        touches.front().phase != vexel::TouchPhase::Ended)
        return;
    removeTouchLayer();
    if (tweenMoveField_) tweenMoveField_->setSpeed(2);
}

void MenuInGame::afterIntro() {
    auto f = field();
    if (f && f->levelInfo() &&
        static_cast<uint32_t>(std::max(0, f->levelInfo()->realHeight)) >= Config::MIN_SIZE_INFO)
        openNotice([this] { startPlay(); });
    else
        startPlay();
}

void MenuInGame::startPlay() {
    auto f = field();
    // The game may have ended while the notice was open; then the booster panel stays locked as
    // well.
    if (!f || Config::gameIsOver) return;
    f->start();
    // Must precede offerTutorial(), which returns at once without it.
    gameReady_ = true;
    offerTutorial();
    lockBoosterPanel(false);
}

void MenuInGame::offerTutorial() {
    auto f = field();
    if (!gameReady_ || !f || !f->levelInfo()) return;
    const int32_t mapLevel = f->levelInfo()->mapLvl();
    const std::string group =
        KroSocApi::api ? GameUtils::upperCase(KroSocApi::api->userABGroup()) : std::string();
    // With 12 stored, map level 12 brings no tutorial and 13 does. Group "D" gets the offer at
    // every level, in either letter case; without a network API the group is empty and does not
    // count.
    if (lastTutorLevel_ == 0 || lastTutorLevel_ < mapLevel || group == "D")
        DisplayManager::addTutorial(mapLevel, TUTORIAL_PLACE, [] {});
}

// --- Teardown --------------------------------------------------------------------------

void MenuInGame::destructor() {
    if (!isMustRemove || isDestroyed()) return;
    // Leaving the parent at the end may release the last reference; pin keeps the object alive
    // until this method returns.
    auto pin = shared_from_this();
    *alive_ = false;
    // A tutorial sub-step still waiting must not frame a field that is going.
    TutorialBase::abortAny();
    removePreloader_.reset();
    gameEnd_.reset();
    cancelTween();
    removeTouchLayer();
    // A level left during its scroll leaves no lock on the next level's amulet.
    if (introRunning_) AmuletManager::lockAmuletVisibility = false;
    // The field's block container is the field's: the holder hands it back before the parts go.
    if (fContainer_) fContainer_->destroy();
    fContainer_.reset();
    boosterPanel_.reset();
    background_.reset();
    backgroundHolder_.reset();
    BaseVexelDialog::destructor();
    // The next level starts with no freed species on its birds panel.
    IngameBirdsContainer::_lastBirds.reset();
    removeChildren(0, -1, true);
    removeFromParent(true);
}

namespace {
// The intro sets the amulet's lock; a test that ends mid-scroll must not leave it set.
void resetAmuletLock() {
    AmuletManager::lockAmuletVisibility = false;
}
const vexel::TestReset resetsAmuletLock{vexel::ResetStage::Services, &resetAmuletLock};
}  // namespace

}  // namespace nestora
