#pragma once
// Stands where the boosters' element will be until it is built.

#include <string>
#include <utility>

#include "game/gui/fabrics/PendingElement.h"

namespace nestora {

/// Placeholder of the boosters' element for "BUBBLE_FX12_BODY": an empty container that keeps what the
/// element factory gives it. The owner's class replaces this file.
class BubbleFx12Body : public PendingElement {
public:
    explicit BubbleFx12Body(std::string name) : PendingElement("BubbleFx12Body"), name(std::move(name)) {}

    /// The map-atlas clip it shows.
    std::string name;
};

}  // namespace nestora
