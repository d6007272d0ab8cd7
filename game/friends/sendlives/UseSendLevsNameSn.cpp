/*
 * Fills one row from a friend and a level, and keeps its heart in step with whether a life may be
 * sent. The entry and the photo part may come in either order, so both `setData` and
 * `onNewElementAdded` lead to `showEntry`, which waits until it has both. `maySend` is the one
 * test behind the heart, the tap and the list's send-all. Two subscriptions capture the row: one
 * hides the heart on a lock event, the other enlarges it under the pointer.
 */
#include "game/friends/sendlives/UseSendLevsNameSn.h"

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/figures/FriendsLock.h"
#include "game/figures/JsonValue.h"
#include "game/figures/User.h"
#include "game/gui/dialogs/TextDialogCreater.h"
#include "game/gui/vexel/VexelMouseCursor.h"
#include "game/mobile/Config.h"
#include "game/net/Connection.h"
#include "game/net/socialapi/Data/GiftType.h"
#include "game/net/socialapi/Data/RequestType.h"
#include "game/net/socialapi/Managers/WallPostManager.h"
#include "game/net/socialapi/VexelAvatarLoader.h"
#include "game/utils/SpritesUtils.h"

namespace nestora {

UseSendLevsNameSn::UseSendLevsNameSn()
    : BaseVexelDialog(KEY, nullptr, false, false, GuiPosition::DEFAULT, GuiPosition::DEFAULT) {
    show(KEY_FINISH);
    locked_ = VexelGlobalEventDispatcher::instance().addEventListener(
        EngineEvents::FRIEND_BECAME_LOCKED, [this](const GameEvent& e) {
            // The event reaches every row, so each compares the `uid` with its own friend. A row
            // without a friend, or an event whose data is not an object, is skipped.
            if (!_friendId || !e.data.data->is_object()) return;
            if (JsonValue::textAt(*e.data.data, "uid") != _friendId->network_id) return;
            if (auto heart = part(HEART)) heart->setVisible(false);
        });
    hover_ = addEventListener(vexel::EventType::Touch, [this](vexel::Event& e) {
        if (auto* touch = dynamic_cast<vexel::TouchEvent*>(&e)) onHover(*touch);
    });
}

bool UseSendLevsNameSn::maySend(const std::string& id) {
    if (Config::iam && id == Config::iam->user_id) return false;
    return !FriendsLock::isLock(id, RequestType::SEND_LIFE);
}

void UseSendLevsNameSn::setData(const std::optional<SocApiUser>& user, int32_t level) {
    _friendId = user;
    _currentLvl = level;
    showEntry();
}

// Runs again whenever a text part arrives after the photo, so a late part still gets its text.
void UseSendLevsNameSn::showEntry() {
    if (!_friendId || !tickInPhoto) return;
    auto* box = dialog().get();
    VexelAvatarLoader::setUserAvatar(_friendId->photo, _friendId->first_name, _friendId->network_id,
                                     "PHOTO_ICON", box, 1);
    TextDialogCreater::setText(box, dialogKey, "TEXT_NAME", "", _friendId->first_name,
                               TextDialogCreater::SET_THIS);
    TextDialogCreater::setText(box, dialogKey, "TEXT_SCORE", "", std::to_string(_currentLvl),
                               TextDialogCreater::SET_THIS);
    setHeart();
}

void UseSendLevsNameSn::setHeart() {
    auto heart = part(HEART);
    if (!heart || !_friendId) return;
    const bool may = maySend(_friendId->network_id);
    heart->setVisible(may);
    // `updateSendAll` in the list switches touches off recursively; here they are switched on for
    // the heart and its children whenever it is shown.
    if (may) SpritesUtils::setTouchableRecursive(heart.get(), true);
}

void UseSendLevsNameSn::onNewElementAdded(const std::string& name) {
    if (name == "PHOTO_ICON") {
        tickInPhoto = true;
        showEntry();
    } else if (name == HEART) {
        setHeart();
    } else if ((name == "TEXT_NAME" || name == "TEXT_SCORE") && tickInPhoto) {
        showEntry();
    }
}

void UseSendLevsNameSn::onTouchHeader(const std::string& name) {
    // The backing takes taps even while the heart is hidden, so `sendLife` checks `maySend`
    // itself.
    if (name == "SUBSTRATE_USER" || name == HEART) sendLife();
}

void UseSendLevsNameSn::sendLife() {
    if (!_friendId || !maySend(_friendId->network_id)) return;
    const std::string id = _friendId->network_id;
    Connection::friendRequest(id, RequestType::SEND_LIFE, GiftType::LIFE, "");
    // Hidden right here, without relying on the lock event to do it.
    if (auto heart = part(HEART)) heart->setVisible(false);
    WallPostManager::instance().requestLifeSend(id);
}

void UseSendLevsNameSn::onHover(const vexel::TouchEvent& event) {
    auto heart = part(HEART);
    if (!heart || event.touches().empty() || event.touches().front().phase != vexel::TouchPhase::Hover)
        return;
    // A hidden heart counts as not hovered, so one that was hidden while enlarged gets its scale
    // back on the next hover event.
    const bool over = heart->visible() && event.interactsWith(heart.get());
    // `originalHeartScale` is also the flag for being enlarged. Without it each hover event would
    // multiply the scale again: a factor of 1.2 would take 1 to 1.2, then 1.44.
    if (over && !originalHeartScale) {
        originalHeartScale = vexel::Point{heart->scaleX(), heart->scaleY()};
        heart->setScaleX(originalHeartScale->x * Config::SCALE_ON_LIFEGIFT_HOVER);
        heart->setScaleY(originalHeartScale->y * Config::SCALE_ON_LIFEGIFT_HOVER);
        VexelMouseCursor::mouseHover();
    } else if (!over && originalHeartScale) {
        heart->setScaleX(originalHeartScale->x);
        heart->setScaleY(originalHeartScale->y);
        originalHeartScale.reset();
        VexelMouseCursor::mouseOver();
    }
}

void UseSendLevsNameSn::animationBtn(vexel::DisplayNode& object) {
    // The backing is the whole row: it presses without the jelly effect.
    if (object.name() != "SUBSTRATE_USER") BaseVexelDialog::animationBtn(object);
}

void UseSendLevsNameSn::destructor() {
    if (isDestroyed()) return;
    // Both listeners capture `this` and so end before the base teardown; a repeated call returns
    // above.
    locked_.reset();
    hover_.reset();
    BaseVexelDialog::destructor();
}

}  // namespace nestora
