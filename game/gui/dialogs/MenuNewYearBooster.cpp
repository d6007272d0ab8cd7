/*
 * Shows a fixed set of gifts and two buttons, one for inviting friends and one for thanks. As the
 * layout adds its parts, the numbered gift elements are matched with entries of the boosters
 * table. Both the thanks and the close button end in hide(), which runs once and then lets the
 * game screen show its next dialog.
 */
#include "game/gui/dialogs/MenuNewYearBooster.h"

#include "game/gui/dialogs/DataBooster.h"
#include "game/gui/dialogs/TextDialogCreater.h"
#include "game/gui/dialogs/elements/Bonus_Boostersgift.h"
#include "game/gui/vexel/FullscreenButtonHandler.h"
#include "game/mobile/Config.h"
#include "game/mobile/GameScreen.h"
#include "game/net/socialapi/KroSocApi.h"

namespace nestora {

namespace {
const std::string kGiftHead = "BONUS_BOOSTERSGIFT__";
}  // namespace

const std::array<MenuNewYearBooster::Gift, 3> MenuNewYearBooster::boosters = {
    Gift{"pick", 5}, Gift{"spring", 3}, Gift{"rainbow", 1}};

MenuNewYearBooster::MenuNewYearBooster() : BaseVexelDialog("MENU_NEWYEAR_PRESENT", nullptr, true, true) {}

void MenuNewYearBooster::start() {
    show(KEY_FINISH);
}

bool MenuNewYearBooster::elementIsEnabledToAdd(const std::string& name) {
    return name != "TEXT_BOOSTER_NAME";
}

void MenuNewYearBooster::onNewElementAdded(const std::string& name) {
    auto holder = part(name);
    if (!holder) return;
    if (name == "JEL_TITLE_SUBSTRATE") {
        TextDialogCreater::setText(dialog().get(), dialogKey, name, "HG_BOOSTER", "",
                                   TextDialogCreater::JEL_SET_TEXT);
    } else if (name.rfind(kGiftHead, 0) == 0) {
        const std::string tail = name.substr(kGiftHead.size());
        // Only a one-character tail is read as a number: "BONUS_BOOSTERSGIFT__2" gives 2 and so
        // boosters[1], spring x3. A longer tail gives 0, which the range check below rejects.
        const int n = tail.size() == 1 ? tail[0] - '0' : 0;
        auto gift = std::dynamic_pointer_cast<Bonus_Boostersgift>(holder->object());
        if (!gift || n < 1 || n > static_cast<int>(boosters.size())) return;
        DataBooster offer;
        offer.name = boosters[static_cast<size_t>(n - 1)].name;
        offer.cout = boosters[static_cast<size_t>(n - 1)].count;
        gift->setDataBooster(offer);
    }
}

std::vector<BaseConstructor::NodePtr> MenuNewYearBooster::getTextFieldForAJellyButton(
    const std::string& name) {
    // Pairs each button with its caption; a caption that is not on the layout gives an empty list.
    const char* label = name == "BTN_PINK__1"   ? "TEXT_THANKYOU"
                        : name == "BTN_PINK__7" ? "TEXT_GIFTFORFRIEND"
                                                : nullptr;
    if (!label) return {};
    if (auto p = part(label)) return {p};
    return {};
}

void MenuNewYearBooster::onTouchHeader(const std::string& name) {
    if (name == "BTN_PINK__7") {
        FullscreenButtonHandler::exitFullscreen();
        if (KroSocApi::api) KroSocApi::api->showInviteWindow();
    } else if (name == "BTN_PINK__1" || name == "BTN_CLOSE_BODY") {
        closeDialog();
    }
}

void MenuNewYearBooster::hide(Callback onCompleted) {
    // A repeated call returns here and its onCompleted is dropped, so the next dialog is not asked
    // for twice.
    if (hiding_ || isDestroyed()) return;
    hiding_ = true;
    Config::showBonusBooster = false;
    BaseVexelDialog::hide([onCompleted] {
        // The caller's callback finishes before the next dialog is requested. The action captures
        // nothing of this dialog, so it does not depend on it still existing.
        if (onCompleted) onCompleted();
        if (auto* screen = GameScreen::getInstance()) screen->showNextDialog();
    });
}

}  // namespace nestora
