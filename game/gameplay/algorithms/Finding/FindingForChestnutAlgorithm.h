#pragma once
// The group of moulds a tap on one removes.

#include "game/gameplay/algorithms/Finding/FindingAlgorithm.h"

namespace nestora {

/// The moulds joined to the tapped one through left, right, up and down neighbours within the
/// window's rows, depth first (each cell before the cells reached through it), the tapped one
/// left out; null (a miss) for a lone mould. Membership is by block class, states unread.
class FindingForChestnutAlgorithm : public FindingAlgorithm {
public:
    Result execute(int32_t index = -1, int32_t param = -1, const std::string& who = "") override;

private:
    void flood(int32_t column, int32_t row, std::vector<int32_t>& visited, std::vector<int32_t>& out) const;
};

}  // namespace nestora
