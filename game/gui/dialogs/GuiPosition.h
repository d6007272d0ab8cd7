#pragma once
// Placement values of layout players on the stage.

#include <string>

namespace nestora {

/// Where a player's inner container sits: "center" at the stage's middle, "bootom" at its
/// bottom edge, "right" at its right edge; "default" and "real" at the player's own origin
/// ("real" also scales a nested dialog's position with the stage).
class GuiPosition final {
public:
    GuiPosition() = delete;
    static inline const std::string DEFAULT = "default";
    static inline const std::string CENTER = "center";
    static inline const std::string REAL = "real";
    static inline const std::string BOOTOM = "bootom";
    static inline const std::string RIGHT = "right";
};

}  // namespace nestora
