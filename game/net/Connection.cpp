#include "game/net/Connection.h"

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"

namespace nestora {

void Connection::saveAllLocalProgress() {
    VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::SAVE_PROGRESS);
}

}  // namespace nestora
