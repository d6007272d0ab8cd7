/*
 * Puts a player's avatar over the placeholder face of an egg. The address and the photo part may
 * come in either order: setData() stores the address and onNewElementAdded() reacts to the part,
 * and both call layPhoto(), which does nothing until it has the two.
 */
#include "game/gui/dialogs/elements/PhotoEgg.h"

#include <cmath>

#include "game/gui/utils/TouchableTree.h"
#include "game/net/socialapi/VexelAvatarLoader.h"

namespace nestora {

PhotoEgg::PhotoEgg(std::string key, std::shared_ptr<const nlohmann::json> layout, Kind kind)
    : BaseVexelElement(std::move(key), std::move(layout)), kind_(kind) {
    show(KEY_FINISH);
}

void PhotoEgg::onNewElementAdded(const std::string& partName) {
    if (partName != PHOTO_ICON) return;
    if (kind_.centrePlaceholder)
        if (auto holder = part(PHOTO_ICON); holder && holder->numChildren() > 0) {
            holder->getChildAt(0)->setX(0);
            holder->getChildAt(0)->setY(0);
        }
    if (url_) layPhoto();
}

void PhotoEgg::setData(const std::string& photoUrl) {
    url_ = photoUrl;
    layPhoto();
}

void PhotoEgg::layPhoto() {
    auto holder = part(PHOTO_ICON);
    if (!holder || holder->numChildren() == 0 || !url_) return;
    // The placeholder must stay child 0, because each new avatar takes its size from it.
    auto placeholder = holder->getChildAt(0);
    const int w = static_cast<int>(placeholder->width()), h = static_cast<int>(placeholder->height());
    auto loader = std::make_shared<VexelAvatarLoader>(nullptr, nullptr, "", "");
    loader->load(*url_);
    loader->setMask(w, h, kind_.roundMask);
    // Rounded down to whole pixels: a width of 51 gives -26.
    loader->setX(std::floor(-w / 2.0));
    loader->setY(std::floor(-h / 2.0));
    for (const auto& child : holder->children()) {
        if (auto earlier = std::dynamic_pointer_cast<VexelAvatarLoader>(child)) {
            earlier->removeFromParent(true);
            // Removing a child changes the list being walked, so the loop must end here. One
            // avatar at most is present, as each call removes the last before adding its own.
            break;
        }
    }
    holder->addChild(loader);
    avatar_ = loader;
    // Runs after addChild() so that the new avatar is covered too.
    if (kind_.touchablePhoto) setTouchableTree(*holder, true);
}

}  // namespace nestora
