#pragma once
// The base of the finders: which blocks a touch removes.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/gameplay/data/DeleteObject.h"

namespace nestora {

/// A finder only reads the field. Null is a miss; an empty list removes nothing.
class FindingAlgorithm {
public:
    using Result = std::optional<std::vector<DeleteObject>>;
    virtual ~FindingAlgorithm() = default;
    virtual Result execute(int32_t index = -1, int32_t param = -1, const std::string& who = "") {
        return std::vector<DeleteObject>{};
    }
};

}  // namespace nestora
