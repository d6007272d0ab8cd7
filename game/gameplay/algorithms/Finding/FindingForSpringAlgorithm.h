#pragma once
// The horizontal spring's row.

#include "game/gameplay/algorithms/Finding/FindingAlgorithm.h"

namespace nestora {

/// The occupied cells of the index's row but the index itself, ascending: the whole row for
/// the step -1, else the columns 4 - step to 4 + step (callers pass -1 to 4). Default "spring".
class FindingForSpringAlgorithm : public FindingAlgorithm {
public:
    Result execute(int32_t index = -1, int32_t param = -1, const std::string& who = "") override;

protected:
    /// The cells the spring at `index` reaches with `step`.
    virtual std::vector<int32_t> cells(int32_t index, int32_t step) const;
};

}  // namespace nestora
