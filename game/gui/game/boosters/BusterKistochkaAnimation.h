#pragma once
// The small looping brush clip nested in other layouts.

#include <memory>

#include "game/gui/game/BaseVexelGameElement.h"

namespace vexel {
class FrameClip;
}

namespace nestora {

/// The looping brush ("BUSTER_KISTOCHKA_ANIMATED", oriented): every tick first removes the
/// parts the next frame lacks; the sugar crust's break it shows plays on the scheduler.
class BusterKistochkaAnimation : public ElementIngame {
public:
    BusterKistochkaAnimation();
    void tick() override;
    void onNewElementAdded(const std::string& partName) override;
    void destructor() override;

private:
    std::shared_ptr<vexel::FrameClip> sugar_;
};

}  // namespace nestora
