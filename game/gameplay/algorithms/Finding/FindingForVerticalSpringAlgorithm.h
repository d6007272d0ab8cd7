#pragma once
// The vertical spring's column.

#include "game/gameplay/algorithms/Finding/FindingForSpringAlgorithm.h"

namespace nestora {

/// Every occupied cell of the index's column inside the window, top to bottom, the index
/// itself included. Default deleter "spring".
class FindingForVerticalSpringAlgorithm : public FindingForSpringAlgorithm {
protected:
    std::vector<int32_t> cells(int32_t index, int32_t step) const override;
};

}  // namespace nestora
