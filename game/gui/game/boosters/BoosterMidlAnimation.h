#pragma once
// A looping clip that announces its middle by an event on every pass.

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "game/gui/game/BaseVexelGameElement.h"

namespace nestora {

/// Loops its layout and dispatches "MIDL_ANIMATION" on itself each time its counter reaches
/// half its total frames (rounded down), just before that frame is drawn; a controller's
/// `init` in the mode "MIDL" listens for it.
class BoosterMidlAnimation : public BaseVexelGameElement {
public:
    BoosterMidlAnimation(std::string key, std::shared_ptr<const nlohmann::json> data, bool first = true);
    void tick() override;
};

}  // namespace nestora
