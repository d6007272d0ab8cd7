/*
 * Shows the text from GameUtils::getEggText() and keeps it current: it is written once when the
 * first playback stops, then again on each money event. Taps on either button open the coin dialog
 * through the hook in ScreenSources.
 */
#include "game/gui/dialogs/panels/MoneyPanel.h"

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/gui/ScreenSources.h"
#include "game/gui/dialogs/ExactLayout.h"
#include "game/gui/dialogs/TextDialogCreater.h"
#include "game/utils/GameUtils.h"

namespace nestora {

MoneyPanel::MoneyPanel()
    : BaseVexelDialog(KEY, exactLayout(KEY), false, false, GuiPosition::DEFAULT, GuiPosition::DEFAULT) {
    show(KEY_FINISH, [this] { onShown(); });
}

const std::vector<std::string>& MoneyPanel::btnEffectExceptionList() const {
    static const std::vector<std::string> names{"BTN_EGGS__2"};
    return names;
}

void MoneyPanel::onShown() {
    // A later stop may call this again; the flag keeps the first subscription.
    if (started_) return;
    started_ = true;
    moneyChanged_ = VexelGlobalEventDispatcher::instance().addEventListener(
        EngineEvents::CHANGE_MONEY, [this](const GameEvent&) { writeMoney(); });
    // The event reports changes only, so the present amount is written here.
    writeMoney();
}

void MoneyPanel::writeMoney() {
    TextDialogCreater::setText(dialog().get(), dialogKey, "TEXT_MONEY", "", GameUtils::getEggText(),
                               TextDialogCreater::SET_THIS);
}

void MoneyPanel::onTouchHeader(const std::string& partName) {
    if (partName != "BTN_EGGS_ADD__1" && partName != "BTN_EGGS__2") return;
    // An unset hook makes the tap do nothing.
    if (auto& open = ScreenSources::get().openDialog) open(SHOW_BUY_COINS_GOLD);
}

void MoneyPanel::destructor() {
    // Passes once at most, and not while isMustRemove is unset.
    if (!isMustRemove || isDestroyed()) return;
    moneyChanged_.reset();
    BaseVexelDialog::destructor();
}

}  // namespace nestora
