/*
 * Shows one friend's photo and, once the photo part exists, requests the picture and covers part
 * of the photo with a transparent quad that receives touches. The record is stored before show()
 * runs, so the part callbacks can read it.
 */
#include "game/gui/map/elements/FriendsProfile.h"

#include <cmath>

#include "game/net/socialapi/VexelAvatarLoader.h"
#include "vexel/display/ColorQuad.h"

namespace nestora {

FriendsProfile::FriendsProfile(LevelUser record)
    : BaseVexelDialog(KEY, nullptr, false, false, GuiPosition::DEFAULT, GuiPosition::DEFAULT),
      record_(std::move(record)) {
    show();
}

bool FriendsProfile::elementIsEnabledToAdd(const std::string& partName) {
    return partName != "BTN_FRIENDS_HEART";
}

void FriendsProfile::onNewElementAdded(const std::string& partName) {
    if (partName != "PHOTO_ICON") return;
    auto holder = part(partName);
    if (!holder) return;
    holder->setTouchable(true);
    // A friend missing from the loaded friend list keeps the placeholder face.
    if (record_.social)
        VexelAvatarLoader::setUserAvatar(record_.social->photo, record_.social->first_name,
                                         record_.id_network, partName, dialog().get(), 1);
    addTouchArea(*holder);
}

void FriendsProfile::addTouchArea(vexel::DisplayNode& photoPart) {
    auto* group = dynamic_cast<vexel::DisplayGroup*>(&photoPart);
    if (!group) return;
    const double halfWidth = std::floor(photoPart.width() / 2);
    const double height = photoPart.height();
    // A part without a measurable size gets no touch area.
    if (halfWidth <= 0 || height <= 0) return;
    auto area = std::make_shared<vexel::ColorQuad>(halfWidth, height, 0x000000);
    area->setAlpha(0);
    area->setName("avatar");
    // The quad is half as wide as the photo and pivots on its own centre: a photo 65 wide gives
    // floor(32.5) = 32, so the pivot is at x 16.
    area->setPivotX(halfWidth / 2);
    area->setPivotY(height / 2);
    area->setX(photoPart.x() + halfWidth);
    area->setY(0);
    area->setTouchable(true);
    group->addChild(area);
}

}  // namespace nestora
