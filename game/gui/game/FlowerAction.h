#pragma once
// The ruby block's destroy clip.

#include <string>

#include "game/gui/game/BaseVexelGameElement.h"

namespace nestora {

/// The ruby block's destroy clip ("FLOWER_ACTION") from frame 1, at the stage centre; a
/// low-end device leaves out its star particles ("BUBBLE_FX12"). It frees itself when taken
/// off the display list.
class FlowerAction : public ElementIngame {
public:
    FlowerAction();
    bool elementIsEnabledToAdd(const std::string& partName) override;
};

}  // namespace nestora
