#include "game/net/socialapi/Data/FriendsAllList.h"

#include "vexel/runtime/TestReset.h"

namespace nestora {

void FriendsAllList::resetForTests() {
    allFriendsNoSetup.clear();
}

namespace {
const vexel::TestReset resetsFriendsAllList{vexel::ResetStage::Services, &FriendsAllList::resetForTests};
}  // namespace

}  // namespace nestora
