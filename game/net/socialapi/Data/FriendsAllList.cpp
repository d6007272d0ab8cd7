#include "game/net/socialapi/Data/FriendsAllList.h"

#include "vexel/runtime/TestReset.h"

namespace nestora {

std::optional<SocApiUser> FriendsAllList::getFriendById(const std::string& id) {
    for (const auto& user : allFriends)
        if (!id.empty() && user.network_id == id) return user;
    return std::nullopt;
}

void FriendsAllList::resetForTests() {
    allFriends.clear();
    allFriendsNoSetup.clear();
}

namespace {
const vexel::TestReset resetsFriendsAllList{vexel::ResetStage::Services, &FriendsAllList::resetForTests};
}  // namespace

}  // namespace nestora
