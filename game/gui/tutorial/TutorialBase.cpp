/*
 * Drives one tutorial overlay through its sub-steps. `create` leads to `shade`, which clears the
 * previous sub-step's state, lets `runScript` fill in the shade, hand and tip, and then attaches
 * them. `closeTutorial` empties the overlay and either schedules `shade` for the next sub-step or
 * ends in `destroyOverlay`. `instance` is set only while a sub-step is up, and `waiting_` covers
 * the timed gaps. A `_langDataStep` of -1 means that no sub-step follows.
 */
#include "game/gui/tutorial/TutorialBase.h"

#include <cmath>

#include "game/figures/User.h"
#include "game/gameplay/BoosterManager.h"
#include "game/gameplay/Field.h"
#include "game/gui/dialogs/MenuTips.h"
#include "game/gui/dialogs/MenuYesNo.h"
#include "game/gui/dialogs/elements/FieldContainer.h"
#include "game/gui/map/Map.h"
#include "game/mobile/Config.h"
#include "game/mobile/GameScreen.h"
#include "game/utils/EnterFramePlayer.h"
#include "game/utils/Log.h"
#include "vexel/animation/Animator.h"
#include "vexel/animation/DelayedCall.h"
#include "vexel/display/ImageNode.h"
#include "vexel/display/Stage.h"
#include "vexel/runtime/TestReset.h"

namespace nestora {

namespace {

// The comparison is strict: with `currentLvl()` at 5, level 4 is passed and level 5 is not.
// Without `Config::iam` no level counts as passed.
bool levelPassed(int32_t level) {
    return Config::iam && Config::iam->currentLvl() > level;
}

}  // namespace

std::shared_ptr<TutorialBase> TutorialBase::create(int32_t level, int32_t step,
                                                   std::function<void()> callback,
                                                   std::shared_ptr<vexel::DisplayNode> obj) {
    auto overlay =
        std::make_shared<TutorialBase>(PassKey{}, level, step, std::move(callback), std::move(obj));
    instance = overlay.get();
    if (levelPassed(level) && !Config::isTamagotchi) {
        // A tutorial never shows on a level the player has passed.
        auto done = std::move(overlay->_callback);
        // The overlay is marked finished and `instance` cleared before the callback runs, so a
        // tutorial the callback starts keeps its own `instance`.
        overlay->finished_ = true;
        overlay->_langDataStep = -1;
        instance = nullptr;
        if (done) done();
        return overlay;
    }
    overlay->shade(level, step);
    return overlay;
}

// `PassKey` is private, so construction goes through `create`; `shared_from_this` needs the shared
// owner made there. `_obj` is kept weakly and does not hold the node alive.
TutorialBase::TutorialBase(PassKey, int32_t level, int32_t step, std::function<void()> callback,
                           std::shared_ptr<vexel::DisplayNode> obj)
    : _level(level),
      _step(step),
      _callback(std::move(callback)),
      _obj(obj),
      _mask(std::make_shared<vexel::DisplayGroup>()) {}

TutorialBase::~TutorialBase() {
    // Another overlay may have become current by now, so `instance` is cleared only if it still
    // points here.
    if (instance == this) instance = nullptr;
    if (pending_) pending_->cancel();
}

bool TutorialBase::emptyMask() const {
    return !_mask || _mask->width() <= 0;
}

vexel::Stage* TutorialBase::stageOrNull() const {
    return Config::vexelStage.get();
}

void TutorialBase::setFieldTouchable(bool on) {
    if (!Config::isIngame) return;
    if (auto field = Field::instance(); field && field->container()) field->container()->setTouchable(on);
}

// Recomputes the sizes for each sub-step, since the field or map scale may have changed after a
// rotation. It also takes `instance` back, which `clearTutorial` dropped before the gap.
void TutorialBase::init() {
    if (Config::isIngame) {
        _scale = FieldContainer::fieldScale();
    } else {
        auto* screen = GameScreen::getInstance();
        _scale = screen && screen->_map ? screen->_map->mapScale() : 1;
    }
    _sizeBlockWidth = static_cast<int32_t>((Config::CELL_SIZE + 3) * _scale);
    _sizeBlockHeight = static_cast<int32_t>(Config::BLOCK_GRAPHIC_HEIGHT * _scale);
    instance = this;
    _mask = std::make_shared<vexel::DisplayGroup>();
}

void TutorialBase::shade(int32_t level, int32_t step, int32_t nextStep) {
    if (finished_) return;
    // The overlay may finish inside this call; it is released only after it returns.
    auto keep = std::static_pointer_cast<TutorialBase>(shared_from_this());
    setFieldTouchable(true);
    init();
    // Level 12, step 3 gives 123. Steps must stay within 0 to 9 for ids to be unique: level 12,
    // step 10 would give 130, the same as level 13, step 0.
    const int32_t id = level * 10 + step;
    const double dlgScale = Config::my_scale * Config::scaleFactor;
    const auto* stage = stageOrNull();
    const double stageW = stage ? stage->stageWidth() : 0;
    const double stageH = stage ? stage->stageHeight() : 0;
    // With a stage 1001 wide and `dlgScale` 0.5 this is floor(500.5) - 150 = 350.
    sellDialogX_ = static_cast<int32_t>(std::floor(stageW / 2) - 300 * dlgScale);
    sellDialogY_ = static_cast<int32_t>(std::floor(stageH / 2) - 300 * dlgScale);
    Log::add("SHOW TUTOR", "id_mask = " + std::to_string(id), "nextStep = " + std::to_string(nextStep));
    // Set before the script runs, because `maskForBooster` captures it to tell later whether its
    // sub-step is still the current one.
    _langDataStep = nextStep;
    shadeImage_.reset();
    _helpArrow.reset();
    _sDialog.reset();
    _pointBlock.clear();
    holes_.clear();
    framesField_ = false;
    armsBooster_ = false;
    switch (runScript(id, nextStep)) {
        case ScriptResult::NoScript: {
            // The callback is moved out first, so it can run only once. The -1 below makes
            // `closeTutorial` destroy the overlay instead of scheduling another sub-step.
            auto done = std::move(_callback);
            if (done) done();
            _langDataStep = -1;
            closeTutorial();
            return;
        }
        case ScriptResult::NoSubStep:
            _langDataStep = -1;
            break;
        case ScriptResult::Drawn:
            break;
    }
    if (_langDataStep == -1) closeTutorial();
    // Closing clears `instance`, so this stops the drawing when the sub-step has ended or another
    // overlay took over during the script.
    if (instance != this) return;
    if (shadeImage_) _mask->addChild(shadeImage_);
    // Index 0 keeps the shade beneath a hand or tip that the script has already added.
    addChildAt(_mask, 0);
    if (_helpArrow) addChild(_helpArrow);
    std::weak_ptr<TutorialBase> weak = keep;
    EnterFramePlayer::addSingleExecFunc(FunctionHandle::of([weak] {
        if (auto self = weak.lock()) self->addTips();
    }));
    _mask->setTouchable(false);
    // A panel that showed before this sub-step (the cloud the level's end fired) sends no
    // second "showedDialogYesNo": its apply button is framed now.
    if (const auto& panel = BoosterManager::activeBooster(); yesNoShown_.active() && panel && panel->shown())
        addMaskForBtnApply();
}

void TutorialBase::playerMoved() {
    auto* overlay = instance;
    if (!overlay || overlay->emptyMask() || !overlay->framesField_ || overlay->armsBooster_) return;
    overlay->closeTutorial();
}

// Reached both from the deferred call in `shade` and from `maskForBooster`; the name check keeps
// the tip from being added and started twice.
void TutorialBase::addTips() {
    if (finished_ || !_sDialog || getChildByName(_TUTORIAL_DIALOG_NAME)) return;
    _sDialog->setName(_TUTORIAL_DIALOG_NAME);
    addChild(_sDialog);
    // Placed after `addChild`, because the placement works from the tip's stage coordinates.
    placeTip();
    _sDialog->start();
}

void TutorialBase::closeTutorial(bool abort) {
    if (finished_) return;
    auto keep = std::static_pointer_cast<TutorialBase>(shared_from_this());
    clearTutorial();
    if (abort) {
        _langDataStep = -1;
        destroyOverlay();
        if (auto* stage = stageOrNull())
            while (auto other = stage->getChildByName("tutorial")) other->removeFromParent();
        return;
    }
    // Closing sub-step 0 makes this 1, and `shade` draws sub-step 1 after the delay. Until then
    // the field stays untouchable, as `clearTutorial` left it.
    if (_langDataStep >= 0) {
        ++_langDataStep;
        schedule(NEXT_STEP_DELAY_MS, _langDataStep);
        return;
    }
    destroyOverlay();
}

void TutorialBase::abortAny() {
    if (instance) {
        instance->closeTutorial(true);
        return;
    }
    // Between sub-steps `instance` is null, so the overlay is found through `waiting_`.
    if (auto waiting = waiting_.lock()) waiting->closeTutorial(true);
}

// Keeps at most one pending call: a new one replaces the old. The lambda holds the overlay weakly,
// so the timer does not prolong its life.
void TutorialBase::schedule(double delayMs, int32_t subStep) {
    if (pending_) pending_->cancel();
    auto self = std::static_pointer_cast<TutorialBase>(shared_from_this());
    waiting_ = self;
    std::weak_ptr<TutorialBase> weak = self;
    pending_ = vexel::Animator::shared().delayCall(
        [weak, subStep] {
            auto overlay = weak.lock();
            if (!overlay || overlay->finished_) return;
            overlay->pending_.reset();
            if (waiting_.lock() == overlay) waiting_.reset();
            overlay->shade(overlay->_level, overlay->_step, subStep);
        },
        delayMs);
    pending_->bindTo(self);
}

void TutorialBase::RotateDlg() {
    if (finished_) return;
    auto keep = std::static_pointer_cast<TutorialBase>(shared_from_this());
    clearTutorial();
    removeChildren(0, -1, true);
    if (_langDataStep < 0 || levelPassed(_level)) {
        // Nothing more to draw: end it rather than leave the field without touches.
        destroyOverlay();
        return;
    }
    Log::add("[TutorialBase.RotateDlg]: ", _level, _step, _langDataStep);
    // The number is passed on unchanged, unlike in `closeTutorial`, so the same sub-step is drawn
    // again.
    schedule(ROTATE_DELAY_MS, _langDataStep);
}

// Leaves the field without touches, so a caller must go on to `schedule` or `destroyOverlay`,
// which lead to turning them on again. The pointer is also sought on the stage because
// `addMaskForBtnApply` puts its hand there, outside the overlay.
void TutorialBase::clearTutorial() {
    if (auto* stage = stageOrNull())
        if (auto pointer = stage->getChildByName(_POINTER_NAME)) pointer->removeFromParent(true);
    if (_mask) _mask->removeChildren(0, -1, true);
    removeChildren(0, -1, true);
    shadeImage_.reset();
    _helpArrow.reset();
    _sDialog.reset();
    _activeZone.reset();
    holes_.clear();
    if (instance == this) instance = nullptr;
    setFieldTouchable(false);
}

void TutorialBase::destroyOverlay() {
    const bool wasFinished = finished_;
    // Set first, so that calls arriving during the teardown return early.
    finished_ = true;
    _langDataStep = -1;
    if (pending_) pending_->cancel();
    pending_.reset();
    if (waiting_.lock().get() == this) waiting_.reset();
    setFieldTouchable(true);
    // The listener captures a raw `this`, so it must not outlive the overlay.
    yesNoShown_.reset();
    if (_mask) {
        _mask->removeChildren(0, -1, true);
        _mask->removeFromParent(true);
        _mask.reset();
    }
    if (_sDialog) _sDialog->removeFromParent(true);
    _sDialog.reset();
    if (_helpArrow) _helpArrow->removeFromParent(true);
    _helpArrow.reset();
    shadeImage_.reset();
    bmDataBG_.reset();
    _pointBlock.clear();
    _activeZone.reset();
    // Dropped without being called.
    _callback = nullptr;
    _obj.reset();
    if (instance == this) instance = nullptr;
    if (!wasFinished) Log::add("Tutorial finished.");
    // Comes last, since leaving the parent may release an owner; callers hold `keep` to survive
    // it.
    removeFromParent();
}

// Clears only the shared pointers to overlays; the overlays themselves are not closed.
void TutorialBase::resetForTests() {
    instance = nullptr;
    waiting_.reset();
}

namespace {
const vexel::TestReset resetsTutorialBase{vexel::ResetStage::Services, &TutorialBase::resetForTests};
}  // namespace

}  // namespace nestora
