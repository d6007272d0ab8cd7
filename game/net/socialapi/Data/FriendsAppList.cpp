#include "game/net/socialapi/Data/FriendsAppList.h"

#include "vexel/runtime/TestReset.h"

namespace nestora {

std::vector<std::string> FriendsAppList::appFriends;

namespace {
const vexel::TestReset resetsFriendsAppList{vexel::ResetStage::Services, &FriendsAppList::resetForTests};
}  // namespace

}  // namespace nestora
