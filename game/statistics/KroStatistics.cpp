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

std::string KroStatistics::customTutorLevelComplete(int32_t n) {
    // The funnel's order numbers: ten times each step's place in the list of 45 steps.
    static const int32_t place[] = {4, 7, 12, 15, 22, 23, 24, 27, 32, 33, 34, 39, 40, 43, 44};
    if (n < 1 || n > 15) return {};
    return "tutor__" + std::to_string(n) + "_lvlcomplete__" + std::to_string(place[n - 1] * 10);
}

std::string KroStatistics::app_key;

namespace {
const vexel::TestReset resetsKroStatistics{vexel::ResetStage::Services, &KroStatistics::resetForTests};
}  // namespace

}  // namespace nestora
