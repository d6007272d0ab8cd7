#pragma once
// Stands where the running or freed bird (its name given) will be until it is built.

#include <string>
#include <utility>

#include "game/gui/fabrics/PendingElement.h"

namespace nestora {

/// Placeholder of the running or freed bird (its name given): an empty container. The owner's class replaces
/// this file.
class RunBird : public PendingElement {
public:
    explicit RunBird(std::string name) : PendingElement("RunBird", std::move(name)) {}
};

}  // namespace nestora
