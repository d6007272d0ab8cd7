#include "game/statistics/KroStatistics.h"

#include "game/utils/Log.h"

#include "vexel/runtime/TestReset.h"

namespace nestora {

void KroStatistics::notInitialized() {
    Log::add("[stat] ::", "Not initialized. app_key is " + app_key);
}

void KroStatistics::trackMission(const std::string&, int32_t, int32_t) {
    notInitialized();
}

void KroStatistics::trackCustom(const std::string&) {
    notInitialized();
}

std::string KroStatistics::app_key;

namespace {
const vexel::TestReset resetsKroStatistics{vexel::ResetStage::Services, &KroStatistics::resetForTests};
}  // namespace

}  // namespace nestora
