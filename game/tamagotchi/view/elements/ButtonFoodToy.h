#pragma once
// Stands where the pet mode's element will be until it is built.

#include <cstdint>

#include "game/gui/fabrics/PendingElement.h"

namespace nestora {

/// Placeholder of the pet mode's element for "BTN_FOOD_TOY": an empty container that keeps what the
/// element factory gives it. The owner's class replaces this file.
class ButtonFoodToy : public PendingElement {
public:
    explicit ButtonFoodToy(int32_t frame) : PendingElement("ButtonFoodToy"), frame(frame) {}

    /// The food or toy frame it shows.
    int32_t frame;
};

}  // namespace nestora
