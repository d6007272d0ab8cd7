/*
 * Shows one entry of the ribbon and sends its friend a life. In the social layouts the constructor
 * already plays a frame without an entry, and the part hook refuses the parts until setData() has
 * stored one. setData() then picks the state from the entry's type, and shown() adds the touch
 * area once that state has played. Inside the ribbon a tap on that area reaches redrawHeard()
 * through the panel, elsewhere through the heart button.
 */
#include "game/friends/ribbon/FriendsIcon.h"

#include <cmath>

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/friends/ribbon/FriendIconParts.h"
#include "game/gui/ScreenSources.h"
#include "game/gui/dialogs/TextDialogCreater.h"
#include "game/gui/dialogs/TouchQuad.h"
#include "game/mobile/Config.h"
#include "game/net/Connection.h"
#include "game/net/socialapi/Data/GiftType.h"
#include "game/net/socialapi/Data/RequestType.h"
#include "game/net/socialapi/Managers/WallPostManager.h"
#include "protocol/Utf16.h"

namespace nestora {

FriendsIcon::FriendsIcon(double kind, std::optional<std::string> hostState)
    : BaseVexelDialog(KEY, nullptr, false, false, GuiPosition::DEFAULT, GuiPosition::DEFAULT),
      type(kind),
      state(std::move(hostState)) {
    // NaN must be caught before the cast, as converting it to an integer is undefined, and `kind <
    // 1` is false for it. NaN, 0 and negative kinds become 1, while 2.7 becomes 2.
    _type = std::isnan(kind) || kind < 1 ? 1 : static_cast<uint32_t>(kind);
    if (!Config::isSocialGUI) return;
    const bool loading = state == "connecting_in" || state == "loading_in";
    if (loading)
        _key = _type == 4 ? "invite" : "normal";
    else
        _key = _type == 1 ? "gold" : _type == 3 ? "main" : "normal";
    show(_key, nullptr, _key);
}

// Counts UTF-16 units and not bytes, so a Cyrillic name of nine letters stays whole although it
// takes 18 bytes in UTF-8. "Alexandria" has ten and becomes "Alexandri..".
std::string FriendsIcon::shortName(const std::string& name) {
    const std::u16string units = protocol::toUtf16(name);
    if (units.size() <= NAME_LETTERS) return name;
    return protocol::fromUtf16(units.substr(0, NAME_LETTERS)) + "..";
}

void FriendsIcon::setData(const TopUserInfo& entry, bool touchArea) {
    user_ = entry;
    mask = touchArea;
    std::string shownState;
    if (entry.type == TopUserInfo::TYPE_FRIED) {
        _type = 2;
        shownState = "friend";
    } else if (entry.type == TopUserInfo::TYPE_USER) {
        _type = 1;
        shownState = "player";
    } else if (entry.type == TopUserInfo::TYPE_EMPTY) {
        _type = 3;
        removeFromParent(true);
        return;
    } else {
        _type = 4;
        shownState = "invite";
    }
    _key = shownState;
    show(
        shownState, [this] { shown(); }, shownState);
}

// The lookup by name keeps a repeated show from adding a second area. PanelTopSn tests for this
// same name when a touch ends, so the two must agree. The offsets of -55 and -75 centre it on the
// icon.
void FriendsIcon::shown() {
    if (!mask || !dialog() || getChildByName("mask")) return;
    auto area = std::make_shared<TouchQuad>(MASK_WIDTH, MASK_HEIGHT);
    area->setName("mask");
    area->setX(-MASK_WIDTH / 2);
    area->setY(-MASK_HEIGHT / 2);
    area->setTouchable(true);
    addChild(area);
}

bool FriendsIcon::elementIsEnabledToAdd(const std::string& name) {
    if (!user_) return false;
    if (name == HEART) return !user_->heard;
    return true;
}

void FriendsIcon::onNewElementAdded(const std::string& name) {
    if (!user_) return;
    auto* box = dialog().get();
    if (fillFriendIconPart(box, dialogKey, name, *user_)) return;
    if (name == "TEXT_NAME") {
        TextDialogCreater::setText(box, dialogKey, name, "", shortName(user_->name),
                                   TextDialogCreater::SET_THIS);
    } else if (name == "TEXT_INVITE") {
        TextDialogCreater::setText(box, dialogKey, name, "", ScreenSources::text("TEXT_INVITE_BUTTON"),
                                   TextDialogCreater::SET_THIS);
    } else if (name == "BTN_BLUE") {
        // The button takes touches only on an invite icon.
        setTouchElement(name, _type == 4);
    }
}

void FriendsIcon::onTouchHeader(const std::string& name) {
    if (name == HEART) redrawHeard();
}

// Marked as sent before the requests go out, so a quick second tap sends nothing.
void FriendsIcon::redrawHeard() {
    if (!user_ || user_->heard) return;
    const std::string id = user_->id;
    user_->heard = true;
    Connection::friendRequest(id, RequestType::SEND_LIFE, GiftType::LIFE, "");
    WallPostManager::instance().requestLifeSend(id);
    deleteChild(HEART);
    VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::SEND_USER_LIVES);
}

}  // namespace nestora
