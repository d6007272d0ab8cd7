#pragma once
// The game-server client, as far as local storage uses it.

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"

namespace nestora {

/// Static client of the game server. Only the local-progress save is here so far: the
/// records of levels, boosters, amulets and the player are written by their owners once
/// they exist; then "saveProgress" has every local store written to disk.
class Connection final {
public:
    Connection() = delete;
    static void saveAllLocalProgress() {
        VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::SAVE_PROGRESS);
    }
};

}  // namespace nestora
