/*
 * Shows the prize already booked in WheelController and settles what follows when the player
 * leaves. The constructor fixes the prize, the gift offer and the text once, and the part
 * callbacks fill the layout from them as parts are added. The button's label follows the selection
 * of the friend slot. Button, tap outside, closeDialog() and hide() all end in closePrize(), which
 * does its work once and opens the wheel again.
 */
#include "game/wheel/MenuWonWheel.h"

#include "game/figures/JsonValue.h"
#include "game/gui/DisplayManager.h"
#include "game/gui/ScreenSources.h"
#include "game/gui/dialogs/TextDialogCreater.h"
#include "game/gui/dialogs/elements/FriendHelp.h"
#include "game/managers/QuestManager.h"
#include "game/net/Connection.h"
#include "game/net/socialapi/Data/FriendsAllList.h"
#include "game/net/socialapi/Managers/WallPostManager.h"
#include "game/utils/GameRandom.h"
#include "game/utils/GameUtils.h"
#include "game/utils/LangData.h"
#include "game/wheel/RingItem.h"
#include "game/wheel/WheelController.h"
#include "game/wheel/WheelLinks.h"

namespace nestora {

MenuWonWheel::MenuWonWheel() : BaseVexelDialog("MENU_CHUDO_PRIZE", nullptr, true, true) {
    prize_ = WheelController::getInstance().objecWin;
    // A prize that is not an object becomes an empty one, so neither test of "money" can match.
    if (!prize_.is_object()) prize_ = nlohmann::json::object();
    const std::string type = JsonValue::textAt(prize_, "type");
    jackpot = type == WheelController::TYPE_JACKPOT;
    // "money" is 0 for a prize of the free spin. The fallback of -1 keeps an unreadable value from
    // passing as 0.
    const bool freeSpinPrize = prize_.contains("money") && JsonValue::toInt(prize_["money"], -1) == 0;
    // A toy with "money" 0 brings the offer, the same toy with "money" 1 does not; the jackpot and
    // money prizes bring it either way. An empty friend list rules it out in all cases.
    offer_ = (jackpot || type == WheelController::TYPE_MONEY || freeSpinPrize) &&
             !FriendsAllList::allFriendsNoSetup().empty();
    // Needs jackpot to be set already. The result is stored because the text may be drawn at
    // random and must not change while the dialog is up.
    prizeText_ = makePrizeText();
    // Sent on construction, so building the dialog reports the jackpot whether or not start()
    // follows.
    if (jackpot) QuestManager::instance().sendEvent("user", "wheel", "win", 1, "jackpot");
}

void MenuWonWheel::start() {
    show(KEY_PAUSE);
}

std::string MenuWonWheel::makePrizeText() const {
    if (jackpot) return LangData::getTextWheel("prize_jackpot");
    // The key is tested first because reading a missing key from a const json object is undefined.
    const bool furtherSpin = prize_.contains("money") && JsonValue::toInt(prize_["money"], -1) == 1;
    if (JsonValue::textAt(prize_, "type") != WheelController::TYPE_MONEY && furtherSpin) {
        // A booster from a paid spin with a draw of 7 takes "viral_priz_7"; money and free prizes
        // share the plain "viral_priz".
        const int n = GameRandom::cosmetic().range(1, COUNT_TEXT);
        return ScreenSources::text("viral_priz_" + std::to_string(n));
    }
    return ScreenSources::text("viral_priz");
}

std::shared_ptr<FriendHelp> MenuWonWheel::friendSlot() const {
    auto holder = part("FRIEND_HELP");
    return holder ? std::dynamic_pointer_cast<FriendHelp>(holder->object()) : nullptr;
}

bool MenuWonWheel::slotSelected() const {
    auto slot = friendSlot();
    return slot && slot->select();
}

bool MenuWonWheel::elementIsEnabledToAdd(const std::string& name) {
    // The two text parts exclude each other and both receive prizeText_; the offer decides which
    // of them is shown.
    if (name == "TEXT_USE_BUSTER" || name == "FRIEND_HELP") return offer_;
    if (name == "TEXT_USE_BUSTER2") return !offer_;
    return true;
}

void MenuWonWheel::onNewElementAdded(const std::string& name) {
    auto* box = dialog().get();
    if (name == "JEL_TITLE_SUBSTRATE") {
        TextDialogCreater::setText(box, dialogKey, name, jackpot ? "jackpot" : "priz", "",
                                   TextDialogCreater::JEL_SET_TEXT);
    } else if (name == "RING_ITEM") {
        if (auto holder = part(name))
            if (auto icon = std::dynamic_pointer_cast<RingItem>(holder->object())) icon->setElement(prize_);
    } else if (name == "TEXT_AMULETH_NAME") {
        TextDialogCreater::setText(
            box, dialogKey, name, "",
            GameUtils::getNameForTarget(JsonValue::textAt(prize_, "type"), JsonValue::textAt(prize_, "add")),
            TextDialogCreater::SET_THIS);
    } else if (name == "TEXT_USE_BUSTER" || name == "TEXT_USE_BUSTER2") {
        TextDialogCreater::setText(box, dialogKey, name, "", prizeText_, TextDialogCreater::SET_THIS);
    } else if (name == "FRIEND_HELP") {
        if (auto slot = friendSlot()) {
            slot->setData(FriendsAllList::getRandomNotInstalledFriend());
            // The friend starts out selected, so the present goes out unless the player deselects
            // the slot.
            slot->setSelect(true);
        }
        // The slot and the label may be added in either order, so both branches set the label.
        // Whichever comes last sees both parts.
        setButtonLabel();
    } else if (name == "TEXT_BUY_11") {
        setButtonLabel();
    }
}

void MenuWonWheel::setButtonLabel() {
    // Returns while the label part does not exist yet.
    if (!part("TEXT_BUY_11")) return;
    TextDialogCreater::setText(dialog().get(), dialogKey, "TEXT_BUY_11", "",
                               ScreenSources::text(slotSelected() ? "send_prize" : "TEXT_MNUBONUSES_OK"),
                               TextDialogCreater::SET_THIS);
}

std::vector<BaseConstructor::NodePtr> MenuWonWheel::getTextFieldForAJellyButton(const std::string& name) {
    if (name != "BTN_PINK") return {};
    if (auto label = part("TEXT_BUY_11")) return {label};
    return {};
}

void MenuWonWheel::onTouchHeader(const std::string& name) {
    if (name == "BTN_SELECT") {
        if (auto slot = friendSlot()) slot->setSelect(!slot->select());
        setButtonLabel();
    } else if (name == "BTN_PINK" || name == "BTN_CLOSE_BODY") {
        closePrize();
    }
}

void MenuWonWheel::validCloseDialog(const vexel::TouchEvent& event) {
    const auto& touches = event.touches();
    if (touches.size() != 1 || touches.front().tapCount != 1 ||
        touches.front().phase != vexel::TouchPhase::Ended)
        return;
    closePrize();
}

void MenuWonWheel::closeDialog() {
    closePrize();
}

// The caller's callback is dropped, since the end of the hiding is reserved for opening the wheel.
void MenuWonWheel::hide(Callback) {
    closePrize();
}

void MenuWonWheel::closePrize() {
    if (closing_ || isDestroyed()) return;
    // Set before anything is sent, so a second tap cannot post the jackpot or send the present
    // twice.
    closing_ = true;
    Connection::updateUser();
    if (jackpot) WallPostManager::instance().jackopt();
    // The friend is read before hiding starts, while the slot is still in the layout. A slot with
    // an empty user id sends nothing.
    if (auto slot = friendSlot(); slot && slot->select() && !slot->getuserId().empty())
        WheelController::getInstance().setWinTargetFriends(slot->getuserId());
    // The base version is named explicitly: a plain hide() would come back to closePrize() and
    // stop at closing_, leaving the dialog up.
    BaseVexelDialog::hide([] {
        if (auto& open = WheelLinks::get().openDialog) open(DisplayManager::SHOW_WHEEL);
    });
}

}  // namespace nestora
