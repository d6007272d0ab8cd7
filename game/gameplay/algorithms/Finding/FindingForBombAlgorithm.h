#pragma once
// The bomb's ring of eight neighbours.

#include "game/gameplay/algorithms/Finding/FindingAlgorithm.h"

namespace nestora {

/// The eight neighbours inside the window, empty cells included, without those that wrapped
/// round a row's edge, in the order left, right, up, down, up-left, up-right, down-left,
/// down-right. Default deleter "bomb".
class FindingForBombAlgorithm : public FindingAlgorithm {
public:
    Result execute(int32_t index = -1, int32_t param = -1, const std::string& who = "") override;
};

}  // namespace nestora
