/*
 * Picks one of two wrapper classes by source kind. A call passing only a name uses the default
 * kind 2 and gets null, so callers must check the result.
 */
#include "game/gui/fabrics/GameElementCreater.h"

#include "game/config/AnimationType.h"
#include "game/gui/game/ActionBlock.h"
#include "game/gui/game/ActionTween.h"

namespace nestora {

std::shared_ptr<vexel::DisplayNode> GameElementCreater::get(const std::string& name, int kind,
                                                            bool infinite) {
    if (kind == AnimationType::FROM_MOVIE) return std::make_shared<ActionBlock>(name, infinite);
    if (kind == AnimationType::FROM_TWEEN) return std::make_shared<ActionTween>(name);
    return nullptr;
}

}  // namespace nestora
