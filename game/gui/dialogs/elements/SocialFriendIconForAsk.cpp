/*
 * Lets one friend be asked for one request type. setData shows the friend and takes the starting
 * state from FriendsLock; a tap on the active pink button then greys the icon, records the lock
 * and runs the callback, in that order.
 */
#include "game/gui/dialogs/elements/SocialFriendIconForAsk.h"

#include "game/figures/FriendsLock.h"

namespace nestora {

SocialFriendIconForAsk::SocialFriendIconForAsk() {
    for (const auto& name : {BTN_SELECT, EGGGREY})
        if (auto p = part(name)) p->setVisible(false);
}

void SocialFriendIconForAsk::setData(const SocApiUser& user, int requestType, AskCallback onAsk,
                                     bool loadPhoto) {
    showFriend(user, loadPhoto);
    requestType_ = requestType;
    onAsk_ = std::move(onAsk);
    setActive(!FriendsLock::isLock(user.network_id, requestType));
}

void SocialFriendIconForAsk::setActive(bool active) {
    isActive_ = active;
    if (auto ask = part(BTN_PINK)) ask->setAlpha(active ? 1 : 0.5);
    setTouchable(active);
}

void SocialFriendIconForAsk::onTouchHeader(const std::string& partName) {
    if (partName != BTN_PINK || !onAsk_ || !isActive_) return;
    setActive(false);
    FriendsLock::addToLock(friendUser().network_id, requestType_);
    // Calling a local copy keeps the function alive even if the callback leads to destructor(),
    // which clears onAsk_.
    auto ask = onAsk_;
    ask(friendUser());
}

void SocialFriendIconForAsk::destructor() {
    onAsk_ = nullptr;
    FriendIconForAsk::destructor();
}

}  // namespace nestora
