#pragma once
// The elements whose classes are not built yet, one line each.

#include "game/gui/fabrics/PendingElement.h"

// X(Class, heads...): a placeholder under the class's real name, and the layout part heads the
// element factory builds it for (none where a conditional row of the factory builds it). Adding
// one is a line here; the owner replaces one by removing its line, adding the real class in its
// own folder and giving it a row in ElementsCreator.cpp (docs/not-built-yet.md).
// Unaligned on purpose, so adding a line changes no other.
// clang-format off
#define NESTORA_PENDING_ELEMENTS(X) \
    /* none at present */
// clang-format on

namespace nestora {

// Each an empty, untouchable container keeping its class name (PendingElement).
#define NESTORA_DECLARE_PENDING_ELEMENT(Class, ...) \
    class Class : public PendingElement {           \
    public:                                         \
        Class() : PendingElement(#Class) {}         \
    };
NESTORA_PENDING_ELEMENTS(NESTORA_DECLARE_PENDING_ELEMENT)
#undef NESTORA_DECLARE_PENDING_ELEMENT

}  // namespace nestora
