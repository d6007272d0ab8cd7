/*
 * Keeps the ids of the playing friends, joins them into text, looks up their records in
 * FriendsAllList and walks them with a shared cursor.
 */
#include "game/net/socialapi/Data/FriendsAppList.h"

#include "game/net/socialapi/Data/FriendsAllList.h"

#include "vexel/runtime/TestReset.h"

namespace nestora {

std::vector<std::string> FriendsAppList::appFriends;

std::string FriendsAppList::toStr() {
    std::string text;
    for (const auto& id : appFriends) {
        if (!text.empty()) text += ',';
        text += id;
    }
    return text;
}

std::vector<SocApiUser> FriendsAppList::getFullFriendsInfo() {
    std::vector<SocApiUser> records;
    for (const auto& id : appFriends)
        if (auto user = FriendsAllList::getFriendById(id)) records.push_back(std::move(*user));
    return records;
}

std::string FriendsAppList::nextFriendId() {
    // The reset makes the walk start over after its end: for ids a and b, successive calls give a,
    // b, "", a.
    if (!hasNextFriend()) {
        reset();
        return {};
    }
    return appFriends[cursor_++];
}

namespace {
const vexel::TestReset resetsFriendsAppList{vexel::ResetStage::Services, &FriendsAppList::resetForTests};
}  // namespace

}  // namespace nestora
