#pragma once
// The many-colour stone's destroy clip when the ball booster hits it.

#include <string>
#include <vector>

#include "game/gui/game/JsonAnimatedBlock.h"

namespace nestora {

/// Draws one frame of "BUBBLE_COLOR_DESTROY" (with the orientation suffix): a bursting
/// bubble of the first colour (the parts "<C>_DESTROY__1") and one of the second. When the
/// first bubble has played through, the clip sends "finishAnimation" once and frees itself.
class ManyColorsBallDestroy : public JsonAnimatedBlock {
public:
    ManyColorsBallDestroy(const std::string& first, const std::string& second);
    void onNewElementAdded(const std::string& partName) override;
    bool elementIsEnabledToAdd(const std::string& partName) override;
    void destructor() override;

private:
    void onBubbleFinished();

    std::string first_;
    std::string second_;
    std::vector<vexel::Subscription> bubbles_;
};

}  // namespace nestora
