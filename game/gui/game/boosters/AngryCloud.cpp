/*
 * Keeps a looping clip fitted to the stage by listening for resizes for as long as it lives.
 */
#include "game/gui/game/boosters/AngryCloud.h"

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/gui/dialogs/ExactLayout.h"

namespace nestora {

AngryCloud::AngryCloud(const std::string& className, const std::string& key, bool oriented)
    : ElementIngame(key, oriented ? nullptr : exactLayout(key), true, true) {
    setName(className);
    resizes_ = VexelGlobalEventDispatcher::instance().addEventListener(
        EngineEvents::STAGE_RESIZED, [this](const GameEvent&) { resize(); });
}

void AngryCloud::destructor() {
    // The listener uses `this`, so it goes before the base is torn down.
    resizes_.reset();
    ElementIngame::destructor();
}

}  // namespace nestora
