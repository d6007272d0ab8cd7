#include "game/gui/game/KeyActive.h"

#include "game/gui/game/TransitionGrayBlock.h"

namespace nestora {

KeyActive::KeyActive() : JsonAnimatedBlock("KEY_ACTIVE_INGAME", Lookup::Exact) {
    auto cover = std::make_shared<TransitionGrayBlock>();
    // The cover's movie is drawn for a cell's corner; this look stands at the cell's centre.
    cover->setPosition(-HALF_CELL, -HALF_CELL);
    addChild(cover);
    cover->start();
}

}  // namespace nestora
