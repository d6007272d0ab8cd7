#pragma once
// A still star of the map atlases.

#include <string>

#include "vexel/display/DisplayGroup.h"

namespace nestora {

/// "BUBBLE_FX12_BODY" of dialog and element layouts: frame 5 of the named map-atlas clip at
/// the origin. It has no life of its own; it is released with its layout holder.
class BubbleFx12Body : public vexel::DisplayGroup {
public:
    explicit BubbleFx12Body(std::string name);

    /// The map-atlas clip it shows.
    std::string name;
};

}  // namespace nestora
