#pragma once
// Placeholder of the lizard's hands that carry a lost block away.

#include <functional>
#include <memory>

#include "vexel/animation/Animator.h"
#include "vexel/display/DisplayGroup.h"

namespace nestora {

/// The hands for one lost block. Placeholder: shows nothing, closes on the next frame (calls
/// back and leaves its parent). The lost-block lizard's issue draws and plays the hands.
class VaranHendBloskLost : public vexel::DisplayGroup {
public:
    VaranHendBloskLost(std::shared_ptr<vexel::DisplayNode> block, std::function<void()> onClose)
        : block_(block), onClose_(std::move(onClose)) {}

    void start() {
        // The call keeps the hands alive until it has run, also when no layer holds them.
        auto self = std::static_pointer_cast<VaranHendBloskLost>(shared_from_this());
        vexel::Animator::shared().delayCall(
            [self] {
                auto close = std::move(self->onClose_);
                self->removeFromParent(true);
                if (close) close();
            },
            0);
    }

private:
    std::weak_ptr<vexel::DisplayNode> block_;
    std::function<void()> onClose_;
};

}  // namespace nestora
