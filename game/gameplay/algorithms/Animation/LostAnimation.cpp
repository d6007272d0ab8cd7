#include "game/gameplay/algorithms/Animation/LostAnimation.h"

#include "game/gameplay/IngameWindow.h"
#include "game/gui/game/BlockLost/VaranHendBloskLost.h"

namespace nestora {

void LostAnimation::execute(const Target& target, double, const nlohmann::json*,
                            std::function<void()> onComplete, bool) {
    if (!target) return;
    onComplete_ = std::move(onComplete);
    std::weak_ptr<vexel::DisplayNode> weak = target;
    // The hands may outlive this strategy: the completion travels by value.
    auto hands = std::make_shared<VaranHendBloskLost>(target, [weak, done = onComplete_] {
        if (auto t = weak.lock()) t->removeFromParent(true);
        if (done) done();
    });
    if (auto layer = IngameWindow::getAnimationLayer()) {
        const auto bounds = target->getBounds(layer.get());
        hands->setPosition(bounds.x + 35, bounds.y);
        layer->addChild(hands);
    }
    hands->start();
}

}  // namespace nestora
