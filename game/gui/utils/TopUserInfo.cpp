/*
 * Fills one result entry and derives its icon type and heart lock from the score and from whether
 * the id is the player's.
 */
#include "game/gui/utils/TopUserInfo.h"

#include "game/figures/FriendsLock.h"
#include "game/net/socialapi/KroSocApi.h"

namespace nestora {

namespace {
// The send-life request type of the friends' locks.
constexpr int32_t kSendLife = 3;
}  // namespace

void TopUserInfo::setData(int32_t newScore, const std::string& newName, const std::string& newId,
                          const std::string& newPhoto, int32_t place) {
    score = newScore;
    name = newName;
    id = newId;
    photo = newPhoto;
    nomber = place;
    const bool own = id == KroSocApi::network_user_id;
    // The order settles overlaps: the player's own entry is empty at score -10 but still user at
    // 0, while a friend's 0 becomes invate.
    if (score == EMPTY_NUMBER)
        type = TYPE_EMPTY;
    else if (own)
        type = TYPE_USER;
    else if (score >= 1)
        type = TYPE_FRIED;
    else
        type = TYPE_INVATE;
    if (score == NOMBER_INVATE || own)
        heard = true;
    else
        heard = FriendsLock::isLock(id, kSendLife);
}

}  // namespace nestora
