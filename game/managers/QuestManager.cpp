#include "game/managers/QuestManager.h"

#include "game/AssetLib.h"
#include "game/utils/Log.h"

#include "vexel/runtime/TestReset.h"

namespace nestora {

void QuestManager::init(const std::function<void()>& callback) {
    // No game service on this platform: nothing to log in to.
    initialized_ = true;
    if (callback) callback();
}

void QuestManager::setQuest() {
    auto table = AssetLib::getObject("quests");
    if (table && (table->is_object() || table->is_array())) {
        quests_ = *table;
        return;
    }
    quests_ = nlohmann::json::object();
    Log::add("[QuestManager] no quest table in the content");
}

void QuestManager::resetAchievement() {
    if (!hasGcID()) return;
    Log::add("[QuestManager] no achievements service to reset");
}

std::unique_ptr<QuestManager>& QuestManager::slot() {
    static std::unique_ptr<QuestManager> q;
    return q;
}

namespace {
const vexel::TestReset resetsQuestManager{vexel::ResetStage::Services, &QuestManager::resetForTests};
}  // namespace

}  // namespace nestora
