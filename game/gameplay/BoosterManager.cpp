#include "game/gameplay/BoosterManager.h"

#include "game/config/BlockType.h"
#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/gameplay/Field.h"
#include "game/gameplay/algorithms/Finding/FindingForKeyAlgorithm.h"
#include "game/gui/ScreenSources.h"
#include "game/utils/EnterFramePlayer.h"

namespace nestora {

void BoosterManager::applyBoosterAction() {
    if (savedBooster_ != BlockType::KEY) return;
    savedBooster_.reset();
    auto field = Field::instance();
    if (!field) return;
    field->removeStones(FindingForKeyAlgorithm().execute(-1, -1, BlockType::KEY), BlockType::KEY);
    EnterFramePlayer::addSingleExecFunc(FunctionHandle::of(
        [] { VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::KEY_FNISH_ANIMATION); }));
}

std::string BoosterManager::langBoosterName(const std::string& type) {
    return ScreenSources::text("name_" + type);
}

std::string BoosterManager::langBoosterDesc(const std::string& type) {
    return ScreenSources::text("desc_" + type);
}

}  // namespace nestora
