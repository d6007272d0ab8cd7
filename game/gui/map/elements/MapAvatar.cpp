/*
 * Wraps one friend's photo dialog in a display group; without a record, or when the layout throws
 * LayoutError, the group stays empty and profile() null.
 */
#include "game/gui/map/elements/MapAvatar.h"

#include "game/gui/dialogs/FrameLayout.h"
#include "game/gui/map/elements/FriendsProfile.h"
#include "game/utils/Log.h"

namespace nestora {

MapAvatar::MapAvatar(const LevelUser* record) {
    if (!record) return;
    try {
        profile_ = std::make_shared<FriendsProfile>(*record);
    } catch (const LayoutError& error) {
        Log::add(std::string("[MapAvatar] no friend photo: ") + error.what());
        return;
    }
    addChild(profile_);
}

}  // namespace nestora
