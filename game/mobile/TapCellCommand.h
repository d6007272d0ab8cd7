#pragma once
// The headless command `tap-cell COL ROW`: a tap on a cell of the field's visible window.

#include <optional>
#include <string>

#include "vexel/geom/Geometry.h"

namespace vexel {
class ScriptHost;
}

namespace nestora {

/// Presses and releases at the centre of cell COL, ROW of the visible 9 x 9 window (0, 0 top
/// left) through the window's real pointer path, so the block there gets the touch as a
/// player's would. Fails without a field or for a cell off the window.
class TapCellCommand final {
public:
    TapCellCommand() = delete;
    static void registerCommand();
    static std::string tapCell(const std::string& arguments, vexel::ScriptHost& host);
    /// The window point of a cell's centre, or none with the reason in `error`.
    static std::optional<vexel::Point> cellCentre(int32_t column, int32_t row, vexel::ScriptHost& host,
                                                  std::string& error);
};

}  // namespace nestora
