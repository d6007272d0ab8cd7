/*
 * Invites the player to bring in friends, filling the slots with random picks from
 * FriendsAllList::allFriendsNoSetup. The slots are filled as the layout adds them, and both
 * buttons end in closeDialog, which moves the startup dialogs on.
 */
#include "game/gui/dialogs/MenuFriendsNotInGame.h"

#include <algorithm>
#include <cmath>

#include "game/figures/BalanceData.h"
#include "game/gui/dialogInterface/FriendDialogLinks.h"
#include "game/gui/dialogs/TextDialogCreater.h"
#include "game/gui/dialogs/elements/FriendHelp.h"
#include "game/gui/vexel/FullscreenButtonHandler.h"
#include "game/mobile/Config.h"
#include "game/net/socialapi/Data/FriendsAllList.h"
#include "game/net/socialapi/KroSocApi.h"
#include "game/utils/GameRandom.h"

namespace nestora {

MenuFriendsNotInGame::MenuFriendsNotInGame() : BaseVexelDialog(KEY, nullptr, true, true) {}

void MenuFriendsNotInGame::start() {
    // Without the social interface the dialog is never shown from here.
    if (Config::isSocialGUI) show(KEY_FINISH);
}

void MenuFriendsNotInGame::onNewElementAdded(const std::string& partName) {
    if (partName == "JEL_TITLE_SUBSTRATE")
        TextDialogCreater::setText(dialog().get(), dialogKey, partName, "TITLE_INVITE_NEW_FRIEND", "",
                                   TextDialogCreater::JEL_SET_TEXT);
    else if (partName == "TEXT_CONTINUE")
        TextDialogCreater::setText(dialog().get(), dialogKey, partName, "", "TEXT_INVITE_BUTTON",
                                   TextDialogCreater::UPDATE);
    else if (partName == "TEXT_REWARD")
        TextDialogCreater::setText(dialog().get(), dialogKey, partName, "",
                                   std::to_string(BalanceData::invited_friend), TextDialogCreater::SET_THIS);
    else if (partName.rfind(FriendHelp::KEY + "__", 0) == 0 && !hiding_)
        fillSlot(partName);
}

void MenuFriendsNotInGame::fillSlot(const std::string& partName) {
    auto holder = part(partName);
    if (!holder) return;
    const auto& pool = FriendsAllList::allFriendsNoSetup();
    // An empty pool hides the slot. Returning here also keeps pool.size() - 1 below from wrapping
    // around.
    if (pool.empty()) {
        holder->setVisible(false);
        return;
    }
    // With 5 friends and a draw of 0.73, 3.65 is floored to index 3. The min below caps the index
    // at 4 should rounding or a draw of 1 reach 5.
    const auto drawn =
        static_cast<size_t>(std::floor(GameRandom::cosmetic().unit() * static_cast<double>(pool.size())));
    const SocApiUser chosen = FriendsAllList::takeNoSetupFriend(std::min(drawn, pool.size() - 1));
    if (auto slot = std::dynamic_pointer_cast<FriendHelp>(holder->object())) {
        slot->setData(chosen);
        slot->selectVisible(false);
    }
}

void MenuFriendsNotInGame::onTouchHeader(const std::string& partName) {
    if (partName == "BTN_PINK") {
        // Fullscreen is left before the invite window is requested. Without a social API the
        // button just closes the dialog.
        FullscreenButtonHandler::exitFullscreen();
        if (KroSocApi::api) KroSocApi::api->showInviteWindow();
        closeDialog();
    } else if (partName == "BTN_CLOSE_BODY") {
        closeDialog();
    }
}

void MenuFriendsNotInGame::closeDialog() {
    if (hiding_ || isDestroyed()) return;
    // Set before the next startup dialog is called for, so a close arriving from within that call
    // returns at once and the chain advances only one step. The call comes before this dialog
    // starts to hide.
    hiding_ = true;
    if (auto& next = FriendDialogLinks::get().showNextStartupDialog) next();
    hide();
}

}  // namespace nestora
