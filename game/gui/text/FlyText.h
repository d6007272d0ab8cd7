#pragma once
// Placeholder of the flying score number.

#include <cstdint>
#include <string>

#include "vexel/display/DisplayGroup.h"

namespace nestora {

/// A score number that rises and fades. Placeholder: keeps what it shows and where, and
/// draws nothing; the in-level HUD issue builds the text and its flight.
class FlyText : public vexel::DisplayGroup {
public:
    FlyText(std::string colour, int32_t points, double x, double y, bool nestling = false)
        : colour(std::move(colour)), points(points), nestling(nestling) {
        setPosition(x, y);
    }
    std::string colour;
    int32_t points;
    bool nestling;
};

}  // namespace nestora
