#pragma once
// The active key block's look.

#include "game/gui/game/JsonAnimatedBlock.h"

namespace nestora {

/// The active key's look ("KEY_ACTIVE_INGAME"); a grey cover crumbles off it once at the start.
class KeyActive : public JsonAnimatedBlock {
public:
    static constexpr double HALF_CELL = 35;

    KeyActive();
};

}  // namespace nestora
