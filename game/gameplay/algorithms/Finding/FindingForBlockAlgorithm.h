#pragma once
// The ordinary group finding: a flood fill of the touched block's colours.

#include <set>

#include "game/gameplay/algorithms/Finding/FindingAlgorithm.h"

namespace nestora {

/// The touching uncovered usual blocks that share a colour with the touched one, within the
/// visible window, in fill order (left, right, up, down, depth first). The touched cell is
/// never in the result; fewer than one found is a miss.
class FindingForBlockAlgorithm : public FindingAlgorithm {
public:
    Result execute(int32_t index = -1, int32_t param = -1, const std::string& who = "") override;
};

}  // namespace nestora
