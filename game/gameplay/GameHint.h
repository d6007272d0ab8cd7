#pragma once
// The idle hint: blinking colour masks over the group the highlighter chose.

#include <memory>
#include <vector>

#include "vexel/events/Subscription.h"

namespace vexel {
class Tween;
}

namespace nestora {

class Block;
class GameEvent;

/// Lives for one level (`init` when the field is built, `destroy` when it goes). On
/// "highlightBlocks" every stone and many-colour stone of the group gets a mask named "hint"
/// made from its colours (an existing one is reused) that fades out and back in over 1 s
/// each, endlessly; eggs get none. "unhighlightBlocks" takes the masks away.
class GameHint final {
public:
    GameHint() = delete;
    static void init();
    static void destroy();
    static bool running() { return highlight_.active(); }
    /// The hinted blocks (eggs taken out) and their blinks, k-th to k-th.
    static const std::vector<std::shared_ptr<Block>>& hinted() { return blocks_; }
    static const std::vector<std::shared_ptr<vexel::Tween>>& blinks() { return tweens_; }
    static void resetForTests();

private:
    static void onHighlight(const GameEvent& event);
    static void onUnhighlight();

    static inline vexel::Subscription highlight_, unhighlight_;
    static inline std::vector<std::shared_ptr<Block>> blocks_;
    static inline std::vector<std::shared_ptr<vexel::Tween>> tweens_;
};

}  // namespace nestora
