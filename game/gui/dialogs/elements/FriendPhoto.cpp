/*
 * Creates an avatar loader for a friend, masks and centres it on the holder's origin, and puts it
 * in place of the earlier one.
 */
#include "game/gui/dialogs/elements/FriendPhoto.h"

#include <cmath>

#include "game/net/socialapi/VexelAvatarLoader.h"

namespace nestora {

std::shared_ptr<VexelAvatarLoader> placeFriendPhoto(vexel::DisplayGroup& holder, const SocApiUser& user,
                                                    int width, int height, bool roundMask) {
    auto loader = std::make_shared<VexelAvatarLoader>(nullptr, nullptr, user.first_name, user.network_id);
    loader->load(user.photo);
    loader->setMask(width, height, roundMask);
    // Rounds down to whole pixels: a width of 75 gives -38.
    loader->setX(std::floor(-width / 2.0));
    loader->setY(std::floor(-height / 2.0));
    // Must run before the new loader is added, or the search could remove that one.
    for (const auto& child : holder.children()) {
        if (auto earlier = std::dynamic_pointer_cast<VexelAvatarLoader>(child)) {
            earlier->removeFromParent(true);
            break;
        }
    }
    holder.addChild(loader);
    return loader;
}

}  // namespace nestora
