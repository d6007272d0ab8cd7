#include "game/gameplay/algorithms/Animation/LostAnimation.h"

#include "game/gameplay/IngameWindow.h"
#include "game/gui/dialogs/FrameLayout.h"
#include "game/gui/game/BlockLost/VaranHendBloskLost.h"
#include "game/utils/Log.h"
#include "vexel/animation/Animator.h"

namespace nestora {

void LostAnimation::execute(const Target& target, double, const nlohmann::json*,
                            std::function<void()> onComplete, bool) {
    if (!target) return;
    onComplete_ = std::move(onComplete);
    std::weak_ptr<vexel::DisplayNode> weak = target;
    // The hands may outlive this strategy: the completion travels by value.
    auto finish = [weak, done = onComplete_] {
        if (auto t = weak.lock()) t->removeFromParent(true);
        if (done) done();
    };
    auto layer = IngameWindow::getAnimationLayer();
    if (!layer) {
        // No level screen to show the hands on: the block goes a frame later.
        vexel::Animator::shared().delayCall(finish, 0);
        return;
    }
    std::shared_ptr<VaranHendBloskLost> hands;
    try {
        hands = std::make_shared<VaranHendBloskLost>(target, finish);
    } catch (const LayoutError& e) {
        // Without the hands' layout the block still goes, a frame later, as the hands would end.
        Log::add(std::string("[LostAnimation] ") + e.what());
        vexel::Animator::shared().delayCall(finish, 0);
        return;
    }
    const auto bounds = target->getBounds(layer.get());
    hands->setPosition(bounds.x + 35, bounds.y);
    layer->addChild(hands);
    hands->start();
}

}  // namespace nestora
