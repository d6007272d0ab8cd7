/*
 * Runs the confirmation panel of an armed booster and reports its stages through one callback.
 * start() works out the vertical offset, hides the competing HUD parts, stops the field and
 * reports "init"; when the show has ended, the panel is placed and starts listening for other
 * dialogs. A cancel tap and the show of another dialog both lead to a hide that hiding_ lets begin
 * once, and onHideEnd() then brings the HUD parts back.
 */
#include "game/gui/dialogs/MenuYesNo.h"

#include "game/config/BoosterType.h"
#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/gameplay/Field.h"
#include "game/gameplay/IngameWindow.h"
#include "game/gameplay/LevelCompleteSystem.h"
#include "game/gui/dialogs/MenuInGame.h"
#include "game/gui/dialogs/elements/FieldContainer.h"
#include "game/gui/tutorial/TutorialBase.h"
#include "game/gui/vexel/VexelGuiEffects.h"
#include "game/managers/QuestManager.h"
#include "game/mobile/Config.h"
#include "game/net/socialapi/KroSocApi.h"
#include "game/net/version/VersionGame.h"
#include "game/utils/GameUtils.h"
#include "vexel/display/Stage.h"

namespace nestora {

namespace {

std::weak_ptr<MenuYesNo>& openingSlot() {
    static std::weak_ptr<MenuYesNo> slot;
    return slot;
}

VexelGlobalEventDispatcher& bus() {
    return VexelGlobalEventDispatcher::instance();
}

}  // namespace

MenuYesNo::MenuYesNo(std::optional<std::string> boosterName, DialogData::Callback callback, bool isSpecBlock)
    : BaseVexelDialog(KEY, nullptr, false, true,
                      Config::isPortrait ? GuiPosition::BOOTOM : GuiPosition::CENTER,
                      Config::isPortrait ? GuiPosition::CENTER : GuiPosition::RIGHT),
      boosterName_(std::move(boosterName)),
      callback_(std::move(callback)),
      isSpecBlock_(isSpecBlock) {
    // The screen factor is added, not multiplied: a dialog scale of 0.8 with a factor of 1.25
    // gives 0.8 + 0.25 = 1.05.
    if (dialog()) dialog()->setScale(Config::my_dialog_scale + (Config::scaleFactor - 1));
}

std::shared_ptr<MenuYesNo> MenuYesNo::opening() {
    return openingSlot().lock();
}

void MenuYesNo::start() {
    computeVerticalOffset();
    show(SHOW_STATE, [this] { onShowEnd(); });
    setCarouselVisible(false);
    if (isCloud()) toggleHudCloud(false);
    if (auto field = Field::instance()) field->fieldStopMove();
    {
        // The slot is filled just for the length of the "init" call, so that its receiver can
        // reach the panel through opening(); self keeps the panel alive meanwhile.
        auto self = std::static_pointer_cast<MenuYesNo>(shared_from_this());
        openingSlot() = self;
        call("init");
        openingSlot().reset();
    }
    if (TutorialBase::instance && KroSocApi::api &&
        GameUtils::upperCase(KroSocApi::api->userABGroup()) == "B")
        TutorialBase::instance->closeTutorial();
}

void MenuYesNo::call(const std::string& action) {
    if (!callback_) return;
    // The callback may tear the panel down, and destructor() clears callback_; the copy keeps the
    // running function alive until it returns.
    auto keep = callback_;
    keep(action);
}

bool MenuYesNo::isCloud() const {
    return boosterName_ && (*boosterName_ == BoosterType::ROCKET || *boosterName_ == BoosterType::PETARD);
}

void MenuYesNo::toggleHudCloud(bool show) {
    bus().dispatchEventWith(EngineEvents::TOGGLE_CLOUD_VISIBLE, false,
                            vexel::Payload(nlohmann::json{{"show", show}, {"action", _typeAction}}));
}

void MenuYesNo::setCarouselVisible(bool visible) {
    if (auto hud = IngameWindow::menuInGame()) hud->setBoosterPanelVisible(visible);
}

void MenuYesNo::computeVerticalOffset() {
    // -1 stands for no offset and makes place() leave the panel where the layout put it.
    verticalOffset_ = -1;
    auto hud = IngameWindow::menuInGame();
    auto stage = Config::vexelStage;
    if (!hud || !hud->fContainer() || !stage) return;
    const vexel::Rect field = hud->fContainer()->getBounds(stage.get());
    const double bandHeight = BOTTOM_BAND * Config::my_dialog_scale * Config::scaleFactor;
    const double bandTop = stage->stageHeight() - bandHeight;
    const double top = std::max(field.y, bandTop);
    const double bottom = std::min(field.y + field.height, stage->stageHeight());
    // If field and band overlap, the panel keeps its usual place. Otherwise the offset is the gap
    // between them: a stage height of 1000 and a band of 208 put bandTop at 792, a field ending at
    // 700 gives 792 - 700 = 92, and place() sets y to 1000 - 92 = 908.
    if (bottom - top > 0) return;
    verticalOffset_ = bandTop - (field.y + field.height);
}

void MenuYesNo::onShowEnd() {
    if (isDestroyed()) return;
    place();
    shown_ = true;
    needCheck = true;
    bus().dispatchEventWith(EngineEvents::SHOWED_DIALOG_YES_NO);
    // Listening starts after the panel's own show, so a dialog shown during the opening does not
    // close it. pin keeps the panel alive until "hide" has been reported.
    dialogShow_ = bus().addEventListener(EngineEvents::DIALOG_SHOW, [this](const GameEvent&) {
        if (hiding_ || isDestroyed()) return;
        hiding_ = true;
        _typeAction = "hide";
        auto pin = shared_from_this();
        hide([this] { onHideEnd(); });
        call("hide");
    });
}

void MenuYesNo::tick() {
    BaseVexelDialog::tick();
    if (!isDestroyed()) place();
}

void MenuYesNo::place() {
    if (verticalOffset_ == -1 || !dialog() || !Config::vexelStage) return;
    dialog()->setY(Config::vexelStage->stageHeight() - verticalOffset_);
    auto shadow = shadow_.lock();
    if (!shadow) {
        shadow = part(SHADOW);
        shadow_ = shadow;
    }
    // The offset is added once for each position the layout gives: with an offset of 92 the shadow
    // goes from 10 to 102, and the next tick finds 102 and stops. Without the remembered value it
    // would drift by 92 on every tick.
    if (!shadow || (shadowY_ && shadow->y() == *shadowY_)) return;
    shadow->setY(shadow->y() + verticalOffset_);
    shadowY_ = shadow->y();
}

void MenuYesNo::applyBoosterActionClicked() {
    _typeAction = "apply";
    const std::string type = boosterName_.value_or("");
    if (type == BoosterType::ROCKET)
        QuestManager::instance().sendEvent("game", "cloud", "use", 1);
    else
        QuestManager::instance().sendEvent("game", "booster", "use", 1, type);
    if (TutorialBase::instance) TutorialBase::instance->closeTutorial(true);
    call("apply");
}

void MenuYesNo::hidePanel() {
    if (hiding_) return;
    hiding_ = true;
    auto pin = shared_from_this();
    hide([this] { onHideEnd(); });
    _typeAction = "hide";
    call("hide");
    if (auto field = Field::instance()) field->fieldPlayMove();
}

void MenuYesNo::cancelClicked() {
    // hidePanel() drops its pin on return, so the panel may be gone by then; the lines after it
    // use only static state.
    hidePanel();
    if (TutorialBase::instance) TutorialBase::instance->closeTutorial(true);
    needCheck = false;
    LevelCompleteSystem::handleGameEnd();
}

void MenuYesNo::onHideEnd() {
    setCarouselVisible(true);
    if (isCloud()) toggleHudCloud(true);
}

void MenuYesNo::onTouchHeader(const std::string& partName) {
    if (hiding_) return;
    const bool portrait = Config::isPortrait;
    // One part name can mean opposite things: BTN_BLUE_1 applies in portrait and cancels in
    // landscape. Names outside both lists do nothing.
    if (partName == "BTN_BLUE" || (partName == "BTN_BLUE_1" && portrait) ||
        (partName == "BTN_BLUE_1__1" && !portrait))
        applyBoosterActionClicked();
    else if (partName == "BTN_BLUE__2" || (partName == "BTN_BLUE_1" && !portrait) ||
             (partName == "BTN_BLUE_1__2" && portrait))
        cancelClicked();
}

bool MenuYesNo::elementIsEnabledToAdd(const std::string& partName) {
    return !isSpecBlock_ && partName != "GUI_BUSTER";
}

void MenuYesNo::onNewElementAdded(const std::string& partName) {
    auto holder = part(partName);
    if (!holder) return;
    if (!VersionGame::MOBILE) holder->setVisible(false);
    // The tick only marks the apply button: a tap on it is the button's.
    if (partName == "BTN_APPLY_ICON") holder->setTouchable(false);
    // The effect is registered under this raw pointer, so destructor() has to remove it.
    if (partName == "TRUE_INDICATOR_BODY")
        VexelGuiEffects::instance().addDialog(this, {VexelGuiEffects::Item(holder)},
                                              VexelGuiEffects::JELLY_EFFECT);
}

vexel::Rect MenuYesNo::getRectangleOfButtonApply() const {
    auto button = part(BTN_APPLY);
    if (!button || !Config::vexelStage) return {};
    return button->getBounds(Config::vexelStage.get());
}

const std::shared_ptr<vexel::DisplayGroup>& MenuYesNo::boosterCursor() {
    if (!cursor_) {
        cursor_ = std::make_shared<vexel::DisplayGroup>();
        cursor_->setName("BOOSTER_CURSOR");
        cursor_->setTouchable(false);
    }
    return cursor_;
}

void MenuYesNo::destructor() {
    if (isDestroyed()) return;
    dialogShow_.reset();
    callback_ = nullptr;
    VexelGuiEffects::instance().removeDialog(this);
    if (cursor_) {
        // The cursor may sit in a container outside the panel, so it is taken out explicitly; the
        // local holds it until the removal is done.
        auto cursor = std::move(cursor_);
        cursor_.reset();
        cursor->removeFromParent(true);
    }
    BaseVexelDialog::destructor();
}

}  // namespace nestora
