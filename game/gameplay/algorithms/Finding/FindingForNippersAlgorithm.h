#pragma once
// The grids the nippers peel.

#include "game/gameplay/algorithms/Finding/FindingOfTypeAlgorithm.h"

namespace nestora {

/// The index (when 0 or more), then every window cell whose block reads "grid", ascending.
/// Default deleter "nippers".
class FindingForNippersAlgorithm : public FindingOfTypeAlgorithm {
public:
    FindingForNippersAlgorithm() : FindingOfTypeAlgorithm("grid", "nippers") {}
};

}  // namespace nestora
