#pragma once
// Brush shapes of the paint booster.

#include <string>
#include <vector>

namespace nestora {

/// Shapes of the paint booster's brush, chosen per painted block from where its painted
/// neighbours lie; the asset library turns each into a turned brush picture.
class BrushesType final {
public:
    BrushesType() = delete;

    static inline const std::string CURRENT_HORIZONTAL_LEFT = "current_horizontal_left";
    static inline const std::string CURRENT_VERTICAL_TOP = "current_vertical_top";
    static inline const std::string CURRENT_HORIZONTAL_RIGHT = "current_horizontal_right";
    static inline const std::string CURRENT_VERTICAL_BOTTOM = "current_vertical_bottom";
    static inline const std::string HORIZONTAL = "horizontal";
    static inline const std::string VERTICAL = "vertical";
    static inline const std::string LEFT_TOP = "left_top";
    static inline const std::string RIGHT_TOP = "right_top";
    static inline const std::string LEFT_BOTTOM = "left_bottom";
    static inline const std::string RIGHT_BOTTOM = "right_bottom";

    /// Every value of the vocabulary, in declaration order.
    static std::vector<std::string> all() {
        return {CURRENT_HORIZONTAL_LEFT,
                CURRENT_VERTICAL_TOP,
                CURRENT_HORIZONTAL_RIGHT,
                CURRENT_VERTICAL_BOTTOM,
                HORIZONTAL,
                VERTICAL,
                LEFT_TOP,
                RIGHT_TOP,
                LEFT_BOTTOM,
                RIGHT_BOTTOM};
    }
};

}  // namespace nestora
