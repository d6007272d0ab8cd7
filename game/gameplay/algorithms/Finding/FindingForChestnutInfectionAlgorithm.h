#pragma once
// The stones one mould could turn into mould after a move.

#include "game/gameplay/algorithms/Finding/FindingAlgorithm.h"

namespace nestora {

/// The mould's four diagonal cells inside the window, in the order up-left, up-right,
/// down-left, down-right, without wrapping round a row's edge, that hold a block reading
/// "stone" or "stone_many_colors". A list, possibly empty, never null.
class FindingForChestnutInfectionAlgorithm : public FindingAlgorithm {
public:
    Result execute(int32_t index = -1, int32_t param = -1, const std::string& who = "") override;
};

}  // namespace nestora
