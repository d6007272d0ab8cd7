#pragma once
// The many-colour stone's destroy clip: the burst movies of both its colours.

#include <memory>
#include <string>
#include <vector>

#include "vexel/display/DisplayGroup.h"
#include "vexel/display/FrameClip.h"
#include "vexel/events/Subscription.h"

namespace nestora {

/// Plays the stone burst movies "BLOCK_<C>_DESTROY" of both colours from their second
/// picture, the second over the first, centred on its own point. Both start when the clip
/// reaches the stage; when the first ends both go and the clip sends "finishAnimation". A
/// colour without a movie is left out (and logged); with neither the clip ends on the next frame.
class ManyColorsDestroy : public vexel::DisplayGroup {
public:
    ManyColorsDestroy(const std::string& first, const std::string& second);

private:
    void start();
    void finish();

    std::vector<std::shared_ptr<vexel::FrameClip>> movies_;
    std::vector<vexel::Subscription> completions_;
    vexel::Subscription added_;
    bool finished_ = false;
};

}  // namespace nestora
