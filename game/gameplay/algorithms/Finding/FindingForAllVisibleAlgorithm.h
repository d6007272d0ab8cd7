#pragma once
// The cells a booster may be aimed at.

#include "game/gameplay/algorithms/Finding/FindingAlgorithm.h"

namespace nestora {

/// Every window cell whose block is neither static nor a ball, accepts `who` and reads another
/// type than `who`, ascending; nothing for the empty name.
class FindingForAllVisibleAlgorithm : public FindingAlgorithm {
public:
    Result execute(int32_t index = -1, int32_t param = -1, const std::string& who = "") override;
};

}  // namespace nestora
