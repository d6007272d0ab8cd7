/*
 * Keeps one mail row in step with a JSON message, from the moment it is filled until it asks to be
 * removed. The layout is shown before the message arrives, so setData() and onNewElementAdded()
 * can both fill the photo, texts and countdown, and flags record what is still owed. A row ends by
 * expiry, by acceptance or for lack of a usable date; these ways meet in hideRow() and
 * sendRemoval(), whose flags let each act once. Both take shared_from_this(), so a shared pointer
 * must own the row before setData() runs.
 */
#include "game/friends/mail/MenuNotificatiom.h"

#include <stdexcept>

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/figures/BalanceData.h"
#include "game/figures/FriendsLock.h"
#include "game/figures/JsonValue.h"
#include "game/figures/Timestamp.h"
#include "game/figures/User.h"
#include "game/friends/FriendsLinks.h"
#include "game/gui/DisplayManager.h"
#include "game/gui/ScreenSources.h"
#include "game/gui/dialogs/TextDialogCreater.h"
#include "game/mobile/Config.h"
#include "game/net/Connection.h"
#include "game/net/socialapi/Data/FriendsAllList.h"
#include "game/net/socialapi/Data/GiftType.h"
#include "game/net/socialapi/Data/RequestType.h"
#include "game/net/socialapi/Managers/WallPostManager.h"
#include "game/net/socialapi/VexelAvatarLoader.h"
#include "game/utils/GameUtils.h"
#include "game/utils/SpritesUtils.h"
#include "vexel/animation/Animator.h"

namespace nestora {

namespace {

std::string rowKey() {
    return Config::isSocialGUI ? "MENU_NOTIFICATION1" : "FRIEND_NOTIFICATION3";
}

/// The sending time of a message, or none when `time_add` is no date text.
std::optional<int64_t> sentAt(const nlohmann::json& message) {
    // The type is checked before reading, because taking another JSON type as a string would
    // throw. Of the errors thrown by the date parser, only std::invalid_argument becomes "none";
    // others pass to the caller.
    if (!message.is_object()) return std::nullopt;
    auto it = message.find("time_add");
    if (it == message.end() || !it->is_string()) return std::nullopt;
    try {
        return GameUtils::getColSecondInData(it->get<std::string>());
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    }
}

/// The language key of the message text and its placeholder value ("" for none).
std::pair<std::string, std::string> messageText(const std::string& value, const nlohmann::json& message) {
    // `name` is written into the stored message by setData() when the sender is found among the
    // friends.
    if (value == GiftType::HELP) return {"TEXT_NEEDS_HELP", JsonValue::textAt(message, "name")};
    if (value == GiftType::MONEY) return {"TEXT_NEEDS_COINS", std::to_string(BalanceData::request_money)};
    if (value == GiftType::EPISODE) return {"TEXT_NEEDS_EPISODE", JsonValue::textAt(message, "request_data")};
    if (value == GiftType::LIFE) return {"TEXT_NEEDS_LIFE", ""};
    if (value == GiftType::GIFT_INVITE_FRIEND) return {"TEXT_GIFT_MONE_INVATE", ""};
    if (value == GiftType::NEW_FRIEND_OPEN_LOC) return {"TEXT_NEW_FRIEND_OPEN_LOC", ""};
    if (value == GiftType::THANKS) return {"TEXT_THANX", std::to_string(BalanceData::thnx)};
    if (value == GiftType::BOOSTER) return {"text_booster", ""};
    // An unknown kind gives an empty key, on which setTexts() leaves the message text untouched.
    return {"", ""};
}

}  // namespace

MenuNotificatiom::MenuNotificatiom()
    : BaseVexelDialog(rowKey(), nullptr, false, false, GuiPosition::DEFAULT, GuiPosition::DEFAULT) {
    show(KEY_FINISH);
}

// The countdown comes first because its result tells whether the message is usable. Without a date
// the row starts to leave and filled_ stays false, which stops setTexts() and SendDispach(). An
// expired message still counts as started, but by then the row is hiding and can no longer be
// accepted.
void MenuNotificatiom::setData(const nlohmann::json& message, int number) {
    number_ = number;
    message_ = message;
    if (!startCountdown()) {
        hideRow();
        return;
    }
    filled_ = true;
    const std::string sender = JsonValue::textAt(message_, "user_id");
    if (auto user = FriendsAllList::getFriendById(sender)) {
        message_["name"] = user->first_name;
        firstName_ = user->first_name;
        photoUrl_ = user->photo;
    } else {
        photoUrl_ = Config::VK_SOC_AVA_APP;
    }
    placePhoto();
    setTexts();
}

// Drops the tick subscription before its timer, then works out the time left anew from the clock,
// so a restart carries over no counting error. With a lifetime of 100 and a message 30 seconds
// old, remaining_ starts at 70, and the direct countdownStep() call shows 69 without waiting for
// the first tick.
bool MenuNotificatiom::startCountdown() {
    countdownTick_.reset();
    countdown_.reset();
    const auto sent = sentAt(message_);
    if (!sent) return false;
    remaining_ = Config::time_live_request - (static_cast<int64_t>(Timestamp::time()) - *sent);
    countdown_ = std::make_unique<vexel::Timer>(1000, 0);
    countdownTick_ = countdown_->onTick([this] { countdownStep(); });
    countdown_->start();
    countdownStep();
    return true;
}

void MenuNotificatiom::countdownStep() {
    remaining_ -= 1;
    if (remaining_ <= 0) {
        if (countdown_) countdown_->stop();
        hideRow();
    }
    TextDialogCreater::setText(dialog().get(), dialogKey, TEXT_NEEDS_HELP_TIMER, "",
                               GameUtils::getHourMinSecondFormat(remaining_), TextDialogCreater::SET_THIS);
}

// Runs from setData() and again when either text part is added, so the order in which message and
// parts arrive does not matter.
void MenuNotificatiom::setTexts() {
    if (!filled_) return;
    const std::string value = JsonValue::textAt(message_, "value");
    TextDialogCreater::setText(dialog().get(), dialogKey, TEXT_HELP, "",
                               ScreenSources::text(value == GiftType::HELP ? "HELLP" : "ACCEPT"),
                               TextDialogCreater::SET_THIS);
    const auto [key, placeholder] = messageText(value, message_);
    if (key.empty()) return;
    TextDialogCreater::setText(dialog().get(), dialogKey, TEXT_NEEDS_HELP, "",
                               ScreenSources::textWith(key, placeholder), TextDialogCreater::SET_THIS);
}

// If the holder part is not built yet, photoPending_ is set and onNewElementAdded() calls here
// again once it appears.
void MenuNotificatiom::placePhoto() {
    if (photoUrl_.empty()) return;
    auto holder = part(PHOTO_ICON);
    if (!holder) {
        photoPending_ = true;
        return;
    }
    photoPending_ = false;
    int w = 75, h = 75;
    // The holder's first child sets the size of the photo, and an empty holder gives 75 x 75. The
    // offsets below shift the photo by half of that, so a width of 75 gives x = -37.5.
    if (holder->numChildren() > 0) {
        w = static_cast<int>(holder->getChildAt(0)->width());
        h = static_cast<int>(holder->getChildAt(0)->height());
    }
    if (avatar_) avatar_->removeFromParent(true);
    avatar_ = std::make_shared<VexelAvatarLoader>(nullptr, nullptr, firstName_,
                                                  JsonValue::textAt(message_, "user_id"));
    avatar_->load(photoUrl_);
    avatar_->setMask(w, h, true);
    avatar_->setX(-w / 2.0);
    avatar_->setY(-h / 2.0);
    holder->addChild(avatar_);
    SpritesUtils::setTouchableRecursive(holder.get(), true);
}

// A timer text added after the message restarts the countdown. A null message means that setData()
// has not run yet, and a row already hiding must not start a new timer.
void MenuNotificatiom::onNewElementAdded(const std::string& name) {
    if (name == PHOTO_ICON && photoPending_) {
        placePhoto();
    } else if (name == TEXT_NEEDS_HELP_TIMER && !message_.is_null() && !hiding_) {
        if (!startCountdown()) hideRow();
    } else if (name == TEXT_HELP || name == TEXT_NEEDS_HELP) {
        setTexts();
    }
}

bool MenuNotificatiom::isAcceptButton(const std::string& name) const {
    return name == "BTN_BLUE_Z" || name == "BTN_PINK_X" || name == "BTN_BLUE" || name == "BTN_BLUE_1";
}

void MenuNotificatiom::onTouchHeader(const std::string& name) {
    if (isAcceptButton(name)) SendDispach(false);
}

// The three flags make accepting a one-time act. filled_ also guarantees that message_ is an
// object, which value() below needs, since it throws on other JSON types.
void MenuNotificatiom::SendDispach(bool fromAcceptAll) {
    if (accepted_ || hiding_ || !filled_) return;
    accepted_ = true;
    setTouchable(false);
    // The removal below can drop the list's last hold on this row before the row is done.
    const auto pin = shared_from_this();
    const std::string value = JsonValue::textAt(message_, "value");
    const std::string sender = JsonValue::textAt(message_, "user_id");
    const auto kind = static_cast<int32_t>(JsonValue::toInt(message_.value("request_id", nlohmann::json(0))));
    User* me = Config::iam.get();
    if (value == GiftType::MONEY) {
        if (me) me->setMoney(me->money() + static_cast<int32_t>(Config::HELP_COUNS));
        Connection::acceptGift(GiftType::MONEY, sender, kind);
    } else if (value == GiftType::LIFE) {
        // At max_life no life is added, yet the gift is still answered as accepted.
        if (me && me->life() < me->max_life)
            me->setLife(me->life() + static_cast<int32_t>(Config::ADD_LIFE_GIFT_FRIENDS));
        Connection::acceptGift(GiftType::LIFE, sender, kind);
    } else if (value == GiftType::EPISODE) {
        // Accept-all skips the wall request and only answers the gift.
        if (!fromAcceptAll) WallPostManager::instance().requestLocationAskGive(sender);
        Connection::acceptGift(GiftType::EPISODE, sender, kind);
    } else if (value == GiftType::HELP) {
        // The life sent back depends on the friend's lock; the answer to the message does not.
        if (!FriendsLock::isLock(sender, RequestType::SEND_LIFE)) {
            WallPostManager::instance().requestLifeSend(sender);
            Connection::friendRequest(sender, RequestType::SEND_LIFE, GiftType::REQUEST_HELP_LIFE, "");
        }
        Connection::acceptGift(GiftType::HELP, sender, kind);
    } else if (value == GiftType::GIFT_INVITE_FRIEND) {
        WallPostManager::instance().requestHellpMoney(sender);
        Connection::acceptGift(GiftType::GIFT_INVITE_FRIEND, sender, RequestType::HELLP_MONEY);
    } else if (value == GiftType::NEW_FRIEND_OPEN_LOC) {
        Connection::acceptGift(GiftType::NEW_FRIEND_OPEN_LOC, sender, RequestType::MESSAGE);
        // The removal is announced at once, ahead of the event below that closes the whole dialog.
        // The final hideRow() then finds removalSent_ set, so it stops the timer and starts no
        // shrink.
        sendRemoval();
        if (auto& remove = FriendsLinks::get().removeStartupDialog)
            remove(DisplayManager::MENU_OPEN_LOCATION);
        VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::HIDE_MAIL_MENU);
    } else if (value == GiftType::THANKS || value == GiftType::BOOSTER) {
        Connection::acceptGift(value, sender, kind);
    }
    hideRow();
}

// The end of the shrink holds just a weak pointer, so a row freed during the animation announces
// nothing.
void MenuNotificatiom::hideRow() {
    if (hiding_) return;
    hiding_ = true;
    if (countdown_) countdown_->stop();
    if (removalSent_) return;
    auto self = std::static_pointer_cast<vexel::DisplayNode>(shared_from_this());
    std::weak_ptr<vexel::DisplayNode> weak = self;
    vexel::Animator::shared().tween(self, HIDE_MS)->scaleTo(0).onComplete([weak] {
        if (auto row = std::dynamic_pointer_cast<MenuNotificatiom>(weak.lock())) row->sendRemoval();
    });
}

// The flag is set before the dispatch, so a listener that leads back here cannot announce the row
// twice. The pin keeps the row alive while listeners let go of it.
void MenuNotificatiom::sendRemoval() {
    if (removalSent_) return;
    removalSent_ = true;
    auto pin = shared_from_this();
    dispatchEventWith(EngineEvents::REMOVE_BLOCK_MENU_NOTIFICATION, true,
                      vexel::Payload(nlohmann::json{{"index", number_}}));
}

// The tick handler holds a raw `this`, so its subscription ends before the timer and the base
// class are torn down.
void MenuNotificatiom::destructor() {
    if (isDestroyed()) return;
    countdownTick_.reset();
    countdown_.reset();
    avatar_.reset();
    BaseVexelDialog::destructor();
}

}  // namespace nestora
