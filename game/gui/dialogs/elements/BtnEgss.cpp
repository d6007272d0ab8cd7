/*
 * Holds two egg buttons. The first shows the player's eggs, redraws the text on CHANGE_MONEY and
 * opens the purchase dialog from its add part. The second plays to its pause, then lays a touch
 * cover over itself so that the whole area answers as one named part. It also registers itself in
 * a static pointer.
 */
#include "game/gui/dialogs/elements/BtnEgss.h"

#include <algorithm>
#include <cctype>

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/gui/DisplayManager.h"
#include "game/gui/ScreenSources.h"
#include "game/gui/dialogs/TextDialogCreater.h"
#include "game/gui/dialogs/TouchQuad.h"
#include "game/gui/vexel/VexelGuiEffects.h"
#include "game/utils/GameUtils.h"
#include "vexel/runtime/TestReset.h"

namespace nestora {

namespace {
const vexel::TestReset resetsBonusButton{vexel::ResetStage::Services, &BtnShopEggs::resetForTests};
}  // namespace

BtnEgss::BtnEgss()
    : BaseVexelDialog("BTN_EGGS_SN", nullptr, false, false, GuiPosition::DEFAULT, GuiPosition::DEFAULT) {
    show(KEY_FINISH, [this] {
        showEggs();
        // A subscription already active is kept, so a repeated callback can't replace it.
        if (money_.active()) return;
        money_ = VexelGlobalEventDispatcher::instance().addEventListener(
            EngineEvents::CHANGE_MONEY, [this](const GameEvent&) { showEggs(); });
    });
}

void BtnEgss::showEggs() {
    TextDialogCreater::setText(dialog().get(), dialogKey, "TEXT_EGGS", "", GameUtils::getEggText(),
                               TextDialogCreater::SET_THIS);
}

void BtnEgss::onTouchHeader(const std::string& partName) {
    if (partName == "BTN_MAIN_MENU_ADD") DisplayManager::openDialog(DisplayManager::SHOW_BUY_COINS_GOLD);
}

void BtnEgss::destructor() {
    money_.reset();
    BaseVexelDialog::destructor();
}

BtnShopEggs::BtnShopEggs()
    : BaseVexelDialog(NAME, nullptr, false, false, GuiPosition::REAL, GuiPosition::REAL) {
    instance = this;
    show(KEY_PAUSE, [this] { showed(); });
}

BtnShopEggs::~BtnShopEggs() {
    // A newer button may have taken the pointer already, so only the button it refers to clears
    // it. The destructor method makes the same check.
    if (instance == this) instance = nullptr;
}

void BtnShopEggs::onNewElementAdded(const std::string& partName) {
    if (partName != "TEXT_BONUS") return;
    // The lambda below takes unsigned char because std::toupper is undefined for negative values,
    // which bytes of non-Latin text can be where char is signed.
    std::string text = ScreenSources::text("TEXT_BONUS_1");
    // Capitals of the Latin letters; the labels' Cyrillic is written in capitals already.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    TextDialogCreater::setText(dialog().get(), dialogKey, partName, "", text, TextDialogCreater::SET_THIS);
}

void BtnShopEggs::showed() {
    // The bounds are measured before the cover is added, so they describe the layout alone. Their
    // x and y needn't be 0, hence the cover is moved to them.
    const vexel::Rect bounds = getBounds(this);
    auto cover = std::make_shared<TouchQuad>(bounds.width, bounds.height);
    cover->setPosition(bounds.x, bounds.y);
    cover->setName(NAME);
    addChild(cover);
    // Cover and button carry the same name, so a tap on either is reported under it.
    setName(NAME);
    setTouchable(true);
    // The jelly effect is registered with the parent, so a button without one goes without the
    // effect.
    if (auto* holder = parent())
        VexelGuiEffects::instance().addDialog(holder, {{shared_from_this(), {}}},
                                              VexelGuiEffects::JELLY_EFFECT);
}

void BtnShopEggs::destructor() {
    if (instance == this) instance = nullptr;
    BaseVexelDialog::destructor();
}

}  // namespace nestora
