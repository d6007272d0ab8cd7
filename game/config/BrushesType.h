#pragma once
// Brush shapes of the paint booster.

#include <string>
#include <vector>

namespace nestora {

/// Shapes of the paint booster's brush, chosen per painted block.
class BrushesType final {
public:
    BrushesType() = delete;

    /// Every value of the vocabulary, in declaration order.
    static std::vector<std::string> all() { return {}; }
};

}  // namespace nestora
