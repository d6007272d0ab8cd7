/*
 * The new player goes into `Config::iam` first, so the steps after it act on that object; prices
 * already held by Config are kept, and the record is written last.
 */
#include "game/figures/LocalPlayer.h"

#include <memory>

#include "game/figures/User.h"
#include "game/figures/UserAmuletes.h"
#include "game/figures/UserBoosters.h"
#include "game/figures/Userlevels.h"
#include "game/mobile/Config.h"

namespace nestora {

void rebuildPlayerFromLocalStores() {
    Config::iam = std::make_shared<User>();
    Config::iam->initPrice();
    Userlevels::loadLocalProgress();
    UserBoosters::loadLocalProgress();
    UserAmuletes::loadLocalProgress();
    Config::iam->setMobileLocalData();
}

}  // namespace nestora
