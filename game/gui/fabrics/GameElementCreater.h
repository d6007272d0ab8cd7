#pragma once
// Turns the name of an in-level visual and its source kind into a display object.

#include <memory>
#include <string>

#include "vexel/display/DisplayNode.h"

namespace nestora {

/// The factory of in-level visuals. Kind 1 gives an atlas movie wrapper (ActionBlock),
/// kind 3 a tween strategy wrapper (ActionTween). The looks of special blocks, effects and
/// birds (kinds 2, 4, 6 and 7) are not built yet: they give none.
class GameElementCreater final {
public:
    GameElementCreater() = delete;
    static std::shared_ptr<vexel::DisplayNode> get(const std::string& name, int kind = 2,
                                                   bool infinite = true);
};

}  // namespace nestora
