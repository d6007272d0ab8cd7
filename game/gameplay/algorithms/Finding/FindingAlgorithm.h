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

protected:
    /// The cells as entries of one deleter: `who` unless it is empty, else the default.
    static std::vector<DeleteObject> entriesOf(const std::vector<int32_t>& cells, const std::string& who,
                                               const std::string& byDefault) {
        std::vector<DeleteObject> out;
        out.reserve(cells.size());
        for (int32_t cell : cells) out.emplace_back(cell, who.empty() ? byDefault : who);
        return out;
    }
};

}  // namespace nestora
