#pragma once
// Stands where the small bird on the field (its name given, cage parts off) will be until it is built.

#include <string>
#include <utility>

#include "game/gui/fabrics/PendingElement.h"

namespace nestora {

/// Placeholder of the small bird on the field (its name given, cage parts off): an empty container. The
/// owner's class replaces this file.
class LilBird : public PendingElement {
public:
    explicit LilBird(std::string name) : PendingElement("LilBird", std::move(name)) {}
};

}  // namespace nestora
