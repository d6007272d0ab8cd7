/*
 * Fills the parts that the ribbon icon and the gold card have in common; both call it first and go
 * on to their own part names only when it returns false.
 */
#include "game/friends/ribbon/FriendIconParts.h"

#include "game/gui/dialogs/TextDialogCreater.h"
#include "game/net/socialapi/VexelAvatarLoader.h"
#include "game/utils/GameUtils.h"

namespace nestora {

bool fillFriendIconPart(vexel::DisplayGroup* box, const std::string& dialogKey, const std::string& name,
                        const TopUserInfo& user) {
    if (name == "TEXT_NUM") {
        TextDialogCreater::setText(box, dialogKey, name, "", std::to_string(user.nomber),
                                   TextDialogCreater::SET_ZERO);
    } else if (name == "TEXT_SCORE") {
        TextDialogCreater::setText(box, dialogKey, name, "",
                                   GameUtils::formatText000(std::to_string(user.score)),
                                   TextDialogCreater::SET_ZERO);
    } else if (name == "PHOTO_ICON") {
        VexelAvatarLoader::setUserAvatar(user.photo, user.name, user.id, name, box, 1);
    } else {
        // Returned before any work is done, so the caller may safely treat the name as its own.
        return false;
    }
    return true;
}

}  // namespace nestora
