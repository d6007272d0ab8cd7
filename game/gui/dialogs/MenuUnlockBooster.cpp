/*
 * Announces a booster and offers either a wall post or a plain close, depending on the connection.
 * The constructor resolves the title and the id, and the parts are filled from them as they
 * arrive. A finished share, the close button and the offline button all lead to hide(), which acts
 * once and runs the opener's callback when the hide completes. sharing_ is not set back, so a
 * started share leaves the post's callback, the no-connection notice's callback or the close
 * button as ways out.
 */
#include "game/gui/dialogs/MenuUnlockBooster.h"

#include "game/figures/UserBoosters.h"
#include "game/gui/DisplayManager.h"
#include "game/gui/ScreenSources.h"
#include "game/gui/buttons/BaseBtnBooster.h"
#include "game/gui/dialogs/TextDialogCreater.h"
#include "game/net/socialapi/Managers/WallPostManager.h"
#include "game/utils/GameUtils.h"

namespace nestora {

MenuUnlockBooster::MenuUnlockBooster(std::optional<std::string> boosterName, DialogData::Callback callback)
    : BaseVexelDialog("MENU_BUY_BUSTER", nullptr, true, true),
      callBack(std::move(callback)),
      _boosterName(boosterName.value_or("")) {
    _title = ScreenSources::text("name_" + _boosterName);
    try {
        _boosterId = std::to_string(UserBoosters::getBoosterIdByName(_boosterName));
    } catch (const std::exception&) {
        // The catalogue has logged it; the share then names no booster and posts nothing.
    }
}

void MenuUnlockBooster::start() {
    show(KEY_PAUSE);
}

bool MenuUnlockBooster::elementIsEnabledToAdd(const std::string& name) {
    // The booster is free here, so the buy label and the coins of this layout are left out along
    // with TEXT_3_14.
    return name != _TEXT_BUY && name != "TEXT_3_14" && name != "COINS";
}

void MenuUnlockBooster::onNewElementAdded(const std::string& name) {
    auto* box = dialog().get();
    auto holder = part(name);
    if (!holder) return;
    if (name == "JEL_TITLE_SUBSTRATE") {
        TextDialogCreater::setText(box, dialogKey, name, "TEXT_UNLOCKED_BOOSTER", "",
                                   TextDialogCreater::JEL_SET_TEXT);
    } else if (name == "TEXT_AMULETH_NAME") {
        TextDialogCreater::setText(box, dialogKey, name, "", ScreenSources::textWith(name, _title),
                                   TextDialogCreater::SET_THIS);
    } else if (name == "TEXT_USE_BUSTER") {
        TextDialogCreater::setText(box, dialogKey, name, "", ScreenSources::text("desc_" + _boosterName),
                                   TextDialogCreater::SET_THIS);
    } else if (name == "TEXT_10_ADD_3") {
        // Without an id the catalogue is not asked and the count reads "x0"; a pack of 3 is put
        // into the text as "x3".
        const int32_t pack = _boosterId.empty() ? 0 : UserBoosters::getCountBoosterInfoById(_boosterId);
        TextDialogCreater::setText(box, dialogKey, name, "",
                                   ScreenSources::textWith(name, "x" + std::to_string(pack)),
                                   TextDialogCreater::SET_THIS);
    } else if (name == "BTN_SHOP_BUSTER") {
        if (auto button = std::dynamic_pointer_cast<BaseBtnBooster>(holder->object()))
            button->setBoosterName(_boosterName);
    } else if (name == _TEXT_TALK) {
        // The label is chosen once, when the part is built, while onTouchHeader() checks the
        // connection again at the tap. If the connection changes in between, the tap follows the
        // new state.
        const std::string key = GameUtils::valShowIfOnlneInternet() ? _TEXT_TALK : "TEXT_CONTINUE_SHARE";
        TextDialogCreater::setText(box, dialogKey, name, "", key, TextDialogCreater::UPDATE);
    }
}

std::vector<BaseConstructor::NodePtr> MenuUnlockBooster::getTextFieldForAJellyButton(
    const std::string& name) {
    if (name != _BTN_SHARE_CONTINUE) return {};
    if (auto label = part(_TEXT_TALK)) return {label};
    return {};
}

void MenuUnlockBooster::onTouchHeader(const std::string& name) {
    if (name == _BTN_SHARE_CONTINUE) {
        // If the connection drops during a share, a further tap on this button is ignored rather
        // than closing the notice under the running post.
        if (GameUtils::valShowIfOnlneInternet())
            share();
        else if (!sharing_)
            closeDialog();
    } else if (name == _BTN_CLOSE) {
        closeDialog();
    }
}

void MenuUnlockBooster::validCloseDialog(const vexel::TouchEvent& event) {
    if (!sharing_ && !hiding_) BaseVexelDialog::validCloseDialog(event);
}

void MenuUnlockBooster::share() {
    if (sharing_ || hiding_) return;
    sharing_ = true;
    // The post may finish after the close button has already removed the notice; the weak pointer
    // then makes the close a no-op.
    std::weak_ptr<vexel::DisplayNode> weak = shared_from_this();
    auto close = [weak] {
        if (auto self = std::dynamic_pointer_cast<MenuUnlockBooster>(weak.lock())) self->closeDialog();
    };
    // The connection may have dropped since the tap was routed here. Both ways end in the same
    // close: one when the post is done, the other when the no-connection notice calls back.
    if (GameUtils::valShowIfOnlneInternet()) {
        WallPostManager::instance().openBooster(_boosterId, close);
        return;
    }
    auto record = std::make_shared<DialogData>();
    record->callback = [close](const std::string&) { close(); };
    DisplayManager::openDialog(DisplayManager::SHOW_NOT_CONNECT, record);
}

void MenuUnlockBooster::hide(Callback onCompleted) {
    if (hiding_ || isDestroyed()) return;
    // Set before the hide starts, so taps, the dim layer and a late post callback cannot start a
    // second hide or a share during the play-out.
    hiding_ = true;
    BaseVexelDialog::hide([this] {
        if (auto callback = std::move(callBack)) callback("");
        callBack = nullptr;
    });
}

void MenuUnlockBooster::destructor() {
    if (isDestroyed()) return;
    // A notice destroyed before its hide has completed drops the opener's callback without running
    // it.
    callBack = nullptr;
    BaseVexelDialog::destructor();
}

}  // namespace nestora
