/*
 * Shows the welcome layout and, once it is dismissed, reports the step and starts the first level.
 * The button and the Back key both pass through closeDialog.
 */
#include "game/gui/dialogs/MenuFirstScreen.h"

#include "game/gui/ScreenSources.h"
#include "game/gui/dialogInterface/SystemDialogLinks.h"
#include "game/gui/dialogs/ButtonLabel.h"
#include "game/statistics/KroStatistics.h"

namespace nestora {

MenuFirstScreen::MenuFirstScreen() : BaseVexelDialog(KEY, ScreenSources::object(KEY), true, true) {}

void MenuFirstScreen::start() {
    show(KEY_PAUSE);
}

void MenuFirstScreen::onTouchHeader(const std::string& partName) {
    if (partName == _BTN_PINK) closeDialog();
}

void MenuFirstScreen::closeDialog() {
    if (closing_ || isDestroyed()) return;
    // Keeps a second tap during the hide animation from reporting twice or starting the level
    // twice.
    closing_ = true;
    auto& links = SystemDialogLinks::get();
    if (links.trackCustom) links.trackCustom(KroStatistics::CUSTOM_TUTOR_WELCOME_OKED);
    hide([] {
        if (auto& start = SystemDialogLinks::get().startLevelNextFrame) start(1, 1);
    });
}

std::vector<BaseConstructor::NodePtr> MenuFirstScreen::getTextFieldForAJellyButton(
    const std::string& partName) {
    return buttonLabel(*this, partName, _BTN_PINK, "TEXT_CONTINUE");
}

}  // namespace nestora
