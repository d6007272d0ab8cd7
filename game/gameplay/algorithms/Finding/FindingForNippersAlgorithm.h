#pragma once
// The grids the nippers peel.

#include "game/gameplay/algorithms/Finding/FindingAlgorithm.h"

namespace nestora {

/// The index (when 0 or more), then every window cell whose block reads "grid", ascending.
/// Default deleter "nippers".
class FindingForNippersAlgorithm : public FindingAlgorithm {
public:
    Result execute(int32_t index = -1, int32_t param = -1, const std::string& who = "") override;
};

}  // namespace nestora
