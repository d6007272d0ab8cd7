#pragma once
// A plain dark square the size of a field cell.

#include "vexel/display/DisplayGroup.h"

namespace nestora {

/// One filled square of the cell size (70 x 70 px) in 0x002B67, centred on its origin.
class EmptySprite : public vexel::DisplayGroup {
public:
    static constexpr uint32_t COLOR = 0x002B67;
    EmptySprite();
};

}  // namespace nestora
