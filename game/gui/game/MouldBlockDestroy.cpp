#include "game/gui/game/MouldBlockDestroy.h"

namespace nestora {

void MouldBlockDestroy::tick() {
    // Keeps the clip alive so `destroyed_` can be read after the tick.
    auto pin = shared_from_this();
    JsonAnimatedBlock::tick();
    if (!destroyed_) clear();
}

}  // namespace nestora
