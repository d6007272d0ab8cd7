/*
 * Offers a shuffle in return for asking a friend for help. The first dialog built fetches the list
 * of friends into a static store, and each pick removes one, so later offers draw from what is
 * left. The picked friend is shown in the help slot and is the one askForHelp() writes to. Both
 * ways out meet in close(), where result decides whether the shuffle or the booster offer opens
 * next.
 */
#include "game/gui/dialogs/MenuPseudoBooster.h"

#include <cmath>

#include "game/gui/DisplayManager.h"
#include "game/gui/dialogs/elements/FriendHelp.h"
#include "game/gui/vexel/FullscreenButtonHandler.h"
#include "game/net/socialapi/Data/FriendsAllList.h"
#include "game/net/socialapi/Managers/WallPostManager.h"
#include "game/utils/GameRandom.h"
#include "game/utils/SharedManager.h"
#include "vexel/runtime/TestReset.h"

namespace nestora {

namespace {
const vexel::TestReset resetsPseudoBooster{vexel::ResetStage::Services, &MenuPseudoBooster::resetForTests};
}  // namespace

bool MenuPseudoBooster::isAvailable(int32_t, int32_t) {
    return false;
}

void MenuPseudoBooster::resetForTests() {
    friends_.reset();
}

MenuPseudoBooster::MenuPseudoBooster(DialogDataPtr r)
    : BaseVexelDialog(KEY, nullptr, true, true), record(std::move(r)) {
    // Tests whether the list was fetched, not whether it has entries: once used up it stays an
    // empty list and is not fetched again until resetForTests().
    if (!friends_) friends_ = FriendsAllList::allFriendsNoSetup();
}

void MenuPseudoBooster::start() {
    show(KEY_FINISH);
}

void MenuPseudoBooster::onNewElementAdded(const std::string& partName) {
    if (partName == "VARAN_33") {
        setTouchElement(partName, true);
        // The group's direct children are made touchable as well as the part itself; deeper
        // descendants are not visited here.
        if (auto p = part(partName))
            if (auto group = std::dynamic_pointer_cast<vexel::DisplayGroup>(p->object()))
                for (const auto& child : group->children()) child->setTouchable(true);
        return;
    }
    if (partName != "FRIEND_HELP" || closing_) return;
    auto p = part(partName);
    if (!p) return;
    // Leaving here on an empty list also protects the size() - 1 below, which would wrap round to
    // a huge index.
    if (!friends_ || friends_->empty()) {
        p->setVisible(false);
        return;
    }
    const auto at = static_cast<size_t>(std::floor(GameRandom::cosmetic().unit() * friends_->size()));
    // With 5 friends a random 0.5 gives floor(2.5) = 2. The clamp covers a draw of 1.0, which
    // would give 5, one past the last index 4.
    const size_t pick = std::min(at, friends_->size() - 1);
    // Copied out before the erase, which removes that entry from the shared list.
    friend_ = (*friends_)[pick];
    friends_->erase(friends_->begin() + static_cast<std::ptrdiff_t>(pick));
    if (auto help = std::dynamic_pointer_cast<FriendHelp>(p->object())) {
        help->setData(*friend_);
        help->selectVisible(false);
    }
}

void MenuPseudoBooster::onTouchHeader(const std::string& partName) {
    if (partName == "BTN_PINK")
        askForHelp();
    else if (partName == "BTN_CLOSE_BODY")
        close();
}

void MenuPseudoBooster::askForHelp() {
    if (closing_ || !friend_) return;
    FullscreenButtonHandler::exitFullscreen();
    std::weak_ptr<vexel::DisplayNode> weak = shared_from_this();
    WallPostManager::instance().requestHellpMoney(friend_->network_id, [weak](bool sent) {
        auto self = std::dynamic_pointer_cast<MenuPseudoBooster>(weak.lock());
        // A request that was not sent leaves the offer open and the friend picked, so the player
        // can press the button again or close.
        if (!self || !sent) return;
        self->result = RESULT_INVITE;
        SharedManager::setSetting("pseudo_booster_use", "1");
        self->close();
    });
}

void MenuPseudoBooster::close() {
    if (closing_ || isDestroyed()) return;
    closing_ = true;
    // Outcome and record are copied into the callback, so it needs nothing from the dialog when
    // the closing ends.
    const int32_t outcome = result;
    DialogDataPtr kept = record;
    hide([outcome, kept] {
        if (outcome == RESULT_INVITE)
            DisplayManager::openDialog(DisplayManager::SHOW_VARAN_SHUFLLE);
        else
            DisplayManager::openDialog(DisplayManager::SHOW_OUT_OF_COMBINATIONS, kept);
    });
}

void MenuPseudoBooster::closeDialog() {
    close();
}

std::vector<BaseConstructor::NodePtr> MenuPseudoBooster::getTextFieldForAJellyButton(
    const std::string& partName) {
    if (partName != "BTN_PINK") return {};
    return {part("TEXT_ADDBONUS")};
}

}  // namespace nestora
