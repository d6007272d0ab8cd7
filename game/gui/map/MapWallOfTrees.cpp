/*
 * Carries the wall through three stages: held on its closed frame, played open with a completion
 * callback, and torn down together with the plate it holds. Wall and plate both keep isMustRemove
 * off, so that leaving the stage doesn't end them; destroyWithPlate() turns it on for both.
 */
#include "game/gui/map/MapWallOfTrees.h"

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/gui/dialogs/ExactLayout.h"
#include "game/gui/map/RoadBlock.h"

namespace nestora {

MapWallOfTrees::MapWallOfTrees()
    : BaseVexelDialog(KEY, exactLayout(KEY), false, false, GuiPosition::DEFAULT, GuiPosition::DEFAULT) {
    isMustRemove = false;
    // Frame 1 and a stop there, drawn by the first frame pass on the stage.
    typeShow = SHOW;
    curFrame_ = 1;
    stopTick = 1;
    resumeFramePasses();
}

void MapWallOfTrees::onNewElementAdded(const std::string& partName) {
    if (partName.rfind("ROAD_BLOCK", 0) != 0) return;
    auto holder = part(partName);
    if (auto plate = holder ? std::dynamic_pointer_cast<RoadBlock>(holder->object()) : nullptr) {
        plate->isMustRemove = false;
        _roadBlock = plate;
    }
}

void MapWallOfTrees::playAnimAndRemove() {
    setOnComplete([this] {
        auto pin = shared_from_this();
        dispatchEventWith(EngineEvents::FINISH_ANIMATION);
        VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::WALL_OF_TREES_ANIM_COMPLETED);
    });
    seekAndPlay(2);
}

void MapWallOfTrees::destroyWithPlate() {
    auto pin = shared_from_this();
    // Moving the pointer out leaves _roadBlock null, so a repeated call skips the plate. The flag
    // has to be set first, because RoadBlock::destructor() returns at once while it is off.
    if (auto plate = std::move(_roadBlock)) {
        plate->isMustRemove = true;
        plate->destructor();
    }
    if (parent()) removeFromParent(false);
    isMustRemove = true;
    destructor();
}

}  // namespace nestora
