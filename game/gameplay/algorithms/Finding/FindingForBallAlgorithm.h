#pragma once
// The stones of a ball's colour.

#include "game/gameplay/algorithms/Finding/FindingAlgorithm.h"

namespace nestora {

/// Every window cell holding a usual coloured block that shares a colour with the block at the
/// index, ascending, states ignored; empty without colours there. Default deleter "ball".
class FindingForBallAlgorithm : public FindingAlgorithm {
public:
    Result execute(int32_t index = -1, int32_t param = -1, const std::string& who = "") override;
};

}  // namespace nestora
