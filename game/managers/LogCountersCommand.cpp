/*
 * Dumps the achievement counters to the log for a headless script; the returned text is empty on
 * success and otherwise says why it failed.
 */
#include "game/managers/LogCountersCommand.h"

#include "game/managers/QuestManager.h"
#include "game/utils/Log.h"
#include "vexel/headless/ScriptExtensions.h"

namespace nestora {

void LogCountersCommand::registerCommand() {
    vexel::ScriptExtensions::add("log-counters", {"log-counters", false, logCounters});
}

std::string LogCountersCommand::logCounters(const std::string&) {
    auto& quests = QuestManager::instance();
    // Checked first because countersRecord would itself load the counters, and write an empty
    // record when none is stored.
    if (!quests.countersLoaded()) return "the achievements counters are not loaded yet";
    Log::add("[counters]", quests.countersRecord().dump());
    return {};
}

}  // namespace nestora
