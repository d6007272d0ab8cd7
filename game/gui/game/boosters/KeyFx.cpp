#include "game/gui/game/boosters/KeyFx.h"

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"

namespace nestora {

void KeyFx::beforeFinish() {
    VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::KEY_FNISH_ANIMATION);
}

}  // namespace nestora
