#pragma once
// The headless command `drag-cells COL ROW COL ROW ...`: a finger dragged over field cells.

#include <string>

namespace vexel {
class ScriptHost;
}

namespace nestora {

/// Presses on the first cell's centre, moves through the centres of the others in turn and
/// releases on the last, through the window's real pointer path (cells of the visible 9 x 9
/// window, as `tap-cell` takes them). Fails without a field, for a cell off the window and for
/// anything but pairs of whole numbers, two cells at least.
class DragCellsCommand final {
public:
    DragCellsCommand() = delete;
    static void registerCommand();
    static std::string dragCells(const std::string& arguments, vexel::ScriptHost& host);
};

}  // namespace nestora
