/*
 * Collects reset functions as they register and runs them grouped by stage.
 */
#include "vexel/runtime/TestReset.h"

#include <utility>
#include <vector>

namespace vexel {

namespace {
std::vector<std::pair<ResetStage, TestReset::Fn>>& registry() {
    static std::vector<std::pair<ResetStage, TestReset::Fn>> resets;  // made before the first registration
    return resets;
}
std::vector<std::string>& files() {
    static std::vector<std::string> names;
    return names;
}
}  // namespace

TestReset::TestReset(ResetStage stage, Fn reset, const char* file) {
    // A null reset enters neither list, so the two stay equally long.
    if (!reset) return;
    registry().emplace_back(stage, reset);
    files().emplace_back(file ? file : "");
}

std::vector<std::string> registeredResetFiles() {
    return files();
}

void resetEverything() {
    // One pass over the registry per stage: a Platform reset registered first still runs after an
    // Owners reset registered last.
    for (auto stage : {ResetStage::Owners, ResetStage::Services, ResetStage::Shared, ResetStage::Platform})
        for (const auto& [when, reset] : registry())
            if (when == stage) reset();
}

}  // namespace vexel
