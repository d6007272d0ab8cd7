#pragma once
// Placeholder of the golden-level frog figure.

#include "vexel/display/DisplayGroup.h"

namespace nestora {

/// The frog of golden levels. Placeholder: an empty figure; the block looks issue draws it.
class SpecJaba : public vexel::DisplayGroup {
public:
    SpecJaba() { setName("SpecJaba"); }
};

}  // namespace nestora
