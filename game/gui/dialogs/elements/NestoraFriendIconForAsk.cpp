/*
 * Adds a tick box and a lock to a friend's icon. The tick and the lock are separate flags, so a
 * tick set before locking is kept and counts again after unlocking. Locking swaps the box for the
 * lock and lays a hover area over it; a tap on the box flips the tick first and then reports the
 * icon.
 */
#include "game/gui/dialogs/elements/NestoraFriendIconForAsk.h"

#include "game/gui/tooltip/Tooltip.h"
#include "game/net/socialapi/Data/RequestType.h"
#include "vexel/display/ColorQuad.h"

namespace nestora {

NestoraFriendIconForAsk::NestoraFriendIconForAsk() {
    // The heart belongs to the per-friend icon; the ask button too.
    if (auto heart = part(BTN_FRIENDS_HEART); heart && heart->object()) heart->object()->setVisible(false);
    if (auto ask = part(BTN_PINK)) ask->setVisible(false);
    if (auto lock = part(EGGGREY)) lock->setVisible(false);
}

void NestoraFriendIconForAsk::setData(const SocApiUser& user, CheckCallback onCheck, bool ticked,
                                      bool loadPhoto) {
    onCheck_ = std::move(onCheck);
    showFriend(user, loadPhoto);
    setChecked(ticked);
}

void NestoraFriendIconForAsk::setChecked(bool ticked) {
    // Setting the tick from code does not call onCheck_; only a tap reports.
    checked_ = ticked;
    setClipFrame(BTN_SELECT, ticked ? 1 : 0);
}

void NestoraFriendIconForAsk::setLocked(bool locked) {
    isLocked_ = locked;
    if (auto box = part(BTN_SELECT)) box->setVisible(!locked);
    if (auto lock = part(EGGGREY)) lock->setVisible(locked);
    if (locked)
        addLockHint();
    else
        removeLockHint();
}

void NestoraFriendIconForAsk::addLockHint() {
    // The request type is read here, so typeDialog has to be set before setLocked(true) for the
    // matching texts.
    const bool forLocation = typeDialog == RequestType::ASK_OPEN_LOCATION;
    if (!hint_) {
        auto area = part(EGGGREY);
        if (!area) return;
        // Measured in the dialog's coordinates because the quad becomes the dialog's child. It is
        // fully transparent but touchable, serving only as the area that carries the tooltip.
        const vexel::Rect bounds = area->getBounds(dialog().get());
        auto quad = std::make_shared<vexel::ColorQuad>(bounds.width, bounds.height, 0x000000);
        quad->setName(QUAD_HINT);
        quad->setAlpha(0);
        quad->setTouchable(true);
        quad->setX(bounds.x);
        quad->setY(bounds.y);
        dialog()->addChild(quad);
        hint_ = quad;
    }
    // Locking again reuses the quad but sets the texts anew, so a changed typeDialog takes effect.
    Tooltip::addToolTipOnDisplayObject(
        hint_, forLocation ? "tooltip_lockedfriend_for_location" : "tooltip_lockedfriend",
        forLocation ? "tooltip_lockedfriend_for_location2" : "tooltip_lockedfriend2");
}

void NestoraFriendIconForAsk::removeLockHint() {
    if (!hint_) return;
    // The tooltip is removed by the quad's address, so it goes before the last reference to the
    // quad.
    Tooltip::deleteToolTipByDisplayObject(hint_.get());
    hint_->removeFromParent(true);
    hint_.reset();
}

void NestoraFriendIconForAsk::onTouchHeader(const std::string& partName) {
    if (partName != BTN_SELECT || !onCheck_ || isLocked_) return;
    setChecked(!checked_);
    // The callback runs from a copy, since the owner may replace or clear onCheck_ during the call
    // through setData() or destructor().
    auto report = onCheck_;
    report(*this);
}

void NestoraFriendIconForAsk::destructor() {
    removeLockHint();
    onCheck_ = nullptr;
    FriendIconForAsk::destructor();
}

}  // namespace nestora
