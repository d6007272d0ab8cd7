/*
 * Shows one result on a gold card and lets the player send that friend a life. setData() stores
 * the entry before calling show(), because the part hooks refuse or skip their work while user_ is
 * empty. The shared filler handles the common parts first, and the card adds its own texts. The
 * `heard` flag of the stored entry decides both whether the heart is built and whether a life may
 * still be sent.
 */
#include "game/friends/ribbon/FriendIconGold2.h"

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/figures/BalanceData.h"
#include "game/friends/ribbon/FriendIconParts.h"
#include "game/gui/ScreenSources.h"
#include "game/gui/dialogs/TextDialogCreater.h"
#include "game/net/Connection.h"
#include "game/net/socialapi/Data/GiftType.h"
#include "game/net/socialapi/Data/RequestType.h"
#include "game/net/socialapi/Managers/WallPostManager.h"

namespace nestora {

FriendIconGold2::FriendIconGold2(std::string key)
    : BaseVexelDialog(key, nullptr, false, false, GuiPosition::DEFAULT, GuiPosition::DEFAULT),
      layoutKey(std::move(key)) {}

// The layout key outranks the entry's type: "FRIEND_ICON_GOLD1" plays "player" for any entry,
// since its test comes before the one for empty entries. On other layouts an empty entry removes
// the card without showing a state.
void FriendIconGold2::setData(const TopUserInfo& entry) {
    user_ = entry;
    if (entry.type == TopUserInfo::TYPE_FRIED && layoutKey != "FRIEND_ICON_GOLD1") {
        nomberFrame = "friend";
    } else if (entry.type == TopUserInfo::TYPE_USER || layoutKey == "FRIEND_ICON_GOLD1") {
        nomberFrame = "player";
    } else if (entry.type == TopUserInfo::TYPE_EMPTY) {
        removeFromParent(true);
        return;
    } else {
        nomberFrame = "invite";
    }
    show(nomberFrame, nullptr, nomberFrame);
}

bool FriendIconGold2::elementIsEnabledToAdd(const std::string& name) {
    if (!user_) return false;
    if (name == "BTN_FRIENDS_HEART") return !user_->heard;
    return true;
}

void FriendIconGold2::onNewElementAdded(const std::string& name) {
    if (!user_) return;
    auto* box = dialog().get();
    if (fillFriendIconPart(box, dialogKey, name, *user_)) return;
    if (name == "TEXT_NAME") {
        TextDialogCreater::setText(box, dialogKey, name, "", user_->name, TextDialogCreater::SET_THIS);
    } else if (name == "TEXT_INVITE3") {
        TextDialogCreater::setText(box, dialogKey, name, "", std::to_string(BalanceData::invited_friend),
                                   TextDialogCreater::SET_ZERO);
    }
}

// Parts missing from the current layout state are skipped, so the result may be shorter than the
// name list, or empty.
std::vector<BaseConstructor::NodePtr> FriendIconGold2::getTextFieldForAJellyButton(const std::string& name) {
    std::vector<const char*> moving;
    if (name == "BTN_BLUE")
        moving = {"TEXT_NAME", "TEXT_SCORE2"};
    else if (name == "BTN_PINK__INVITE")
        moving = {"TEXT_INVITE2", "TEXT_INVITE3"};
    std::vector<NodePtr> out;
    for (const char* p : moving)
        if (auto found = part(p)) out.push_back(found);
    return out;
}

void FriendIconGold2::onTouchHeader(const std::string& name) {
    if (name == "BTN_FRIENDS_HEART") redrawHeard();
}

// `heard` is set before anything is sent, so a second touch does nothing and a rebuilt layout
// leaves the heart out. The closing event makes the ribbon panel drop its send-to-all button.
void FriendIconGold2::redrawHeard() {
    if (!user_ || user_->heard) return;
    user_->heard = true;
    Connection::friendRequest(user_->id, RequestType::SEND_LIFE, GiftType::LIFE, "");
    WallPostManager::instance().requestLifeSend(user_->id);
    deleteChild("BTN_FRIENDS_HEART");
    VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::SEND_USER_LIVES);
}

void FriendIconGold2::destructor() {
    if (isDestroyed()) return;
    user_.reset();
    BaseVexelDialog::destructor();
}

}  // namespace nestora
