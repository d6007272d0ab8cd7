#include "game/net/socialapi/VexelAvatarLoader.h"

#include "vexel/runtime/TestReset.h"

namespace nestora {

namespace {
constexpr size_t kKeptRequests = 32;
}  // namespace

void VexelAvatarLoader::setUserAvatar(const std::string& photo, const std::string& firstName,
                                      const std::string& userId, const std::string& partName,
                                      vexel::DisplayGroup* container, int mask) {
    if (!container || photo.empty() || !container->getChildByName(partName)) return;
    if (requests_.size() >= kKeptRequests) requests_.erase(requests_.begin());
    requests_.push_back({photo, firstName, userId, partName, mask});
}

namespace {
const vexel::TestReset resetsAvatarLoader{vexel::ResetStage::Services, &VexelAvatarLoader::resetForTests};
}  // namespace

}  // namespace nestora
