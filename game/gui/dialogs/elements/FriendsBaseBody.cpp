/*
 * Builds one friend's row and turns taps on it into a choice or a sent life. setData stores the
 * friend before it starts the layout, because the part hooks read user_ while the parts are made.
 * The touch area comes last, when the show has finished, and from then on onTouchHeader sorts the
 * taps by part name.
 */
#include "game/gui/dialogs/elements/FriendsBaseBody.h"

#include <cmath>

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/figures/FriendsLock.h"
#include "game/gui/dialogs/TextDialogCreater.h"
#include "game/net/Connection.h"
#include "game/net/socialapi/Data/GiftType.h"
#include "game/net/socialapi/Data/RequestType.h"
#include "game/net/socialapi/Managers/WallPostManager.h"
#include "game/net/socialapi/VexelAvatarLoader.h"
#include "vexel/display/FrameClip.h"

namespace nestora {

FriendsBaseBody::FriendsBaseBody()
    : BaseVexelDialog(KEY, nullptr, false, false, GuiPosition::DEFAULT, GuiPosition::DEFAULT) {}

void FriendsBaseBody::setData(const SocApiUser& friendRecord) {
    user_ = friendRecord;
    // The finish callback holds only a weak pointer, so a row dropped before the show ends is
    // neither kept alive nor touched. shared_from_this needs the row to be owned by a shared_ptr
    // already, so this cannot move into the constructor.
    std::weak_ptr<vexel::DisplayNode> weak = shared_from_this();
    show(KEY_FINISH, [weak] {
        if (auto self = std::dynamic_pointer_cast<FriendsBaseBody>(weak.lock())) self->layTouchArea();
    });
}

bool FriendsBaseBody::elementIsEnabledToAdd(const std::string& partName) {
    return partName != HEART || !FriendsLock::isLock(user_.network_id, RequestType::SEND_LIFE);
}

void FriendsBaseBody::onNewElementAdded(const std::string& partName) {
    if (partName == "TEXT_NAME")
        TextDialogCreater::setText(dialog().get(), dialogKey, partName, "", user_.first_name,
                                   TextDialogCreater::SET_THIS_AS);
    else if (partName == "PHOTO_ICON")
        layPhoto();
}

// The holder's first child serves as the size template, so an empty holder gets no photo. Flooring
// keeps the offset whole: a width of 51 gives x = floor(-25.5) = -26.
void FriendsBaseBody::layPhoto() {
    auto holder = part("PHOTO_ICON");
    if (!holder || holder->numChildren() == 0) return;
    auto placeholder = holder->getChildAt(0);
    const int w = static_cast<int>(placeholder->width()), h = static_cast<int>(placeholder->height());
    auto loader = std::make_shared<VexelAvatarLoader>(nullptr, nullptr, user_.first_name, user_.network_id);
    loader->load(user_.photo);
    loader->setMask(w, h, true);
    loader->setX(std::floor(-w / 2.0));
    loader->setY(std::floor(-h / 2.0));
    holder->addChild(loader);
}

// A child named "qmask" means the area is already there, so a repeated call changes nothing.
void FriendsBaseBody::layTouchArea() {
    if (!dialog() || dialog()->getChildByName("qmask")) return;
    if (auto quad = addQuadTouch(false)) listenForTaps(*quad);
    // The heart lies above the row's touch area, so a finger on it sends the life.
    if (auto heart = part(HEART)) dialog()->addChild(heart);
}

void FriendsBaseBody::onTouchHeader(const std::string& partName) {
    if (partName == KEY || partName == "qmask" || partName == "BTN_SELECT")
        select();
    else if (partName == HEART)
        sendLife();
}

void FriendsBaseBody::select(int frame) {
    auto holder = part("BTN_SELECT");
    auto clip = holder ? std::dynamic_pointer_cast<vexel::FrameClip>(holder->object()) : nullptr;
    const bool chosen = frame < 0 ? !selectHellp : frame == 1;
    if (clip) {
        clip->setCurrentFrame(chosen && clip->numFrames() > 1 ? 1 : 0);
        clip->pause();
    }
    // The flag is read back from the clip, so it matches the frame on screen: a clip with one
    // frame stays unmarked even after select(1). Without a clip the wanted state itself is kept.
    selectHellp = clip ? clip->currentFrame() == 1 : chosen;
    VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::CHANGE_SELECT_FRIEND);
}

std::string FriendsBaseBody::isSend() const {
    return selectHellp ? user_.network_id : std::string();
}

// The heart doubles as the permission to send. It goes before the request is made, so a second tap
// finds no part and sends no second life.
void FriendsBaseBody::sendLife() {
    if (!part(HEART)) return;
    deleteChild(HEART);
    Connection::friendRequest(user_.network_id, RequestType::SEND_LIFE, GiftType::LIFE);
    WallPostManager::instance().requestLifeSend(user_.network_id);
}

}  // namespace nestora
