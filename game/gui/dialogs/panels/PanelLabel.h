#pragma once
// The label object of a panel's text part, as the lives timer writes it.

#include <memory>

#include "game/figures/TimerLife.h"
#include "game/gui/dialogs/fonts/RasterText.h"
#include "vexel/display/DisplayNode.h"
#include "vexel/display/TextLabel.h"

namespace nestora {

/// A weak text reference to a bitmap or raster label; empty for anything else.
inline LifeTextRef labelRef(const std::shared_ptr<vexel::DisplayNode>& object) {
    if (auto label = std::dynamic_pointer_cast<vexel::TextLabel>(object)) return label;
    if (auto raster = std::dynamic_pointer_cast<RasterText>(object)) return raster;
    return nullptr;
}

}  // namespace nestora
