/*
 * Turns a script line of cell pairs into one pointer press, a run of moves and a release on the
 * host. The whole line is parsed and every centre looked up before the first pointer call, so a
 * refused line never leaves a press without its release. An empty result means success; other text
 * is the reason for refusal.
 */
#include "game/mobile/DragCellsCommand.h"

#include <sstream>
#include <vector>

#include "game/mobile/TapCellCommand.h"
#include "vexel/headless/ScriptExtensions.h"
#include "vexel/headless/ScriptHost.h"

namespace nestora {

namespace {
// A script line is short; more cells than a drag could cross is a mistaken line.
constexpr size_t MAX_CELLS = 81;
}  // namespace

void DragCellsCommand::registerCommand() {
    vexel::ScriptExtensions::Command drag{"drag-cells COL ROW COL ROW ...", true, nullptr, dragCells};
    vexel::ScriptExtensions::add("drag-cells", drag);
}

std::string DragCellsCommand::dragCells(const std::string& arguments, vexel::ScriptHost& host) {
    std::istringstream in(arguments);
    std::vector<int32_t> numbers;
    int32_t n = 0;
    while (in >> n) {
        numbers.push_back(n);
        if (numbers.size() > 2 * MAX_CELLS) return "more than 81 cells";
    }
    // The loop also ends on a word that is no number, and only eof tells the two apart: "1 2 x"
    // and "1 2 3" both fail here.
    if (!in.eof() || numbers.size() % 2 != 0 || numbers.size() < 4)
        return "the cells are pairs of whole numbers, COL ROW, two cells at least";
    std::vector<vexel::Point> points;
    for (size_t i = 0; i < numbers.size(); i += 2) {
        std::string error;
        const auto at = TapCellCommand::cellCentre(numbers[i], numbers[i + 1], host, error);
        if (!at) return error;
        points.push_back(*at);
    }
    host.pointerDown(points.front());
    for (size_t i = 1; i < points.size(); ++i) host.pointerMove(points[i]);
    host.pointerUp(points.back());
    return {};
}

}  // namespace nestora
