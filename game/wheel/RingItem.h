#pragma once
// Stands where the shop's element will be until it is built.

#include <optional>
#include <string>
#include <utility>

#include "game/gui/fabrics/PendingElement.h"

namespace nestora {

/// Placeholder of the shop's element for "RING_ITEM": an empty container that keeps what the
/// element factory gives it. The owner's class replaces this file.
class RingItem : public PendingElement {
public:
    explicit RingItem(std::optional<std::string> tail) : PendingElement("RingItem"), tail(std::move(tail)) {}

    /// The tail of its part name; tail t is sector t - 1.
    std::optional<std::string> tail;
};

}  // namespace nestora
