#pragma once
// The grey cover of a bomb or key crumbling away once.

#include "vexel/display/DisplayGroup.h"
#include "vexel/events/Subscription.h"

namespace nestora {

/// Plays "BLOCK_GREY_DESTROY" once at the stones' destroy offset, then removes and frees
/// itself. The caller adds it over the block's picture and never touches it again.
class TransitionGrayBlock : public vexel::DisplayGroup {
public:
    TransitionGrayBlock();
    /// Starts the clip; call once the wrapper is held by a shared pointer.
    void start();

private:
    std::shared_ptr<vexel::DisplayNode> movie_;
    vexel::Subscription completion_;
};

}  // namespace nestora
