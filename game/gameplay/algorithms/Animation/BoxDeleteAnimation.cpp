/*
 * Lays a fresh cage picture over a block and fades that picture alone; a target that is not a
 * Block ends the call without the completion.
 */
#include "game/gameplay/algorithms/Animation/BoxDeleteAnimation.h"

#include <cmath>

#include "game/AssetLib.h"
#include "game/config/StateType.h"
#include "game/gameplay/blocks/Block.h"

namespace nestora {

void BoxDeleteAnimation::execute(const Target& target, double time, const nlohmann::json* props,
                                 std::function<void()> onComplete, bool) {
    auto block = std::dynamic_pointer_cast<Block>(target);
    if (!block) return;
    if (!std::isfinite(time)) time = 0.1;
    std::shared_ptr<vexel::DisplayNode> cage = AssetLib::getState(StateType::BOX);
    cage->setName(CAGE_PICTURE);
    block->graphicsContainer->addChild(cage);
    nlohmann::json p = nlohmann::json::object();
    // Only the delay is carried over, so other given properties do not move the cage.
    if (props && props->is_object() && props->contains("delay")) p["delay"] = (*props)["delay"];
    p["alpha"] = 0;
    onComplete_ = std::move(onComplete);
    std::weak_ptr<vexel::DisplayNode> weak = cage;
    // The weak handle keeps the callback from owning the cage it removes.
    runTween(cage, time, p, [this, weak] {
        if (auto c = weak.lock()) c->removeFromParent(true);
        if (auto done = onComplete_) done();
    });
}

}  // namespace nestora
