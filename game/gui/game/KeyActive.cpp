#include "game/gui/game/KeyActive.h"

#include "game/gui/game/TransitionGrayBlock.h"

namespace nestora {

KeyActive::KeyActive() : JsonAnimatedBlock("KEY_ACTIVE_INGAME", Lookup::Exact) {
    auto cover = std::make_shared<TransitionGrayBlock>();
    addChild(cover);
    cover->start();
}

}  // namespace nestora
