#include "vexel/runtime/TestReset.h"

#include <utility>
#include <vector>

namespace vexel {

namespace {
std::vector<std::pair<ResetStage, TestReset::Fn>>& registry() {
    static std::vector<std::pair<ResetStage, TestReset::Fn>> resets;  // made before the first registration
    return resets;
}
}  // namespace

TestReset::TestReset(ResetStage stage, Fn reset) {
    if (reset) registry().emplace_back(stage, reset);
}

void resetEverything() {
    for (auto stage : {ResetStage::Owners, ResetStage::Services, ResetStage::Shared, ResetStage::Platform})
        for (const auto& [when, reset] : registry())
            if (when == stage) reset();
}

}  // namespace vexel
