#pragma once
// The one-colour groups around a many-colour stone.

#include "game/gameplay/algorithms/Finding/FindingAlgorithm.h"

namespace nestora {

/// For each distinct colour of the stone in turn, the depth-first group of uncovered usual
/// blocks of that colour, all colours sharing one visited list; null below the minimum group.
/// Default deleter "stone_many_colors".
class FindingForManyColorsBlockAlgorithm : public FindingAlgorithm {
public:
    Result execute(int32_t index = -1, int32_t param = -1, const std::string& who = "") override;
};

}  // namespace nestora
