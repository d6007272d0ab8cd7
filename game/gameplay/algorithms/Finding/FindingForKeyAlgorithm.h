#pragma once
// The chains a key opens.

#include "game/gameplay/algorithms/Finding/FindingOfTypeAlgorithm.h"

namespace nestora {

/// The index (when 0 or more), then every window cell whose block reads "chain" (a chain under a
/// grid reads "grid"), ascending. Default deleter "key".
class FindingForKeyAlgorithm : public FindingOfTypeAlgorithm {
public:
    FindingForKeyAlgorithm() : FindingOfTypeAlgorithm("chain", "key") {}
};

}  // namespace nestora
