#include "game/managers/APN.h"

#include "game/mobile/Config.h"
#include "game/utils/Log.h"

#include "vexel/runtime/TestReset.h"

namespace nestora {

void APN::subscribe() {
    if (!Config::isAndroid && !Config::isIOS) return;
    subscribed_ = true;
    // The platform's push service and the token upload are not part of this build.
    Log::add("[APN] push registration asked; no push service on this build");
}

bool APN::subscribed_ = false;

namespace {
const vexel::TestReset resetsAPN{vexel::ResetStage::Services, &APN::resetForTests};
}  // namespace

}  // namespace nestora
