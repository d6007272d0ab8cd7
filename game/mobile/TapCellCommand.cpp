/*
 * Turns a cell of the visible window into a window point and taps it. tapCell parses the
 * arguments, cellCentre maps the cell through the field's container and the stage to the window,
 * and the host gets a press and a release at that point. An empty result means success, other text
 * is the reason for failing.
 */
#include "game/mobile/TapCellCommand.h"

#include <sstream>

#include "game/gameplay/Field.h"
#include "vexel/headless/ScriptExtensions.h"
#include "vexel/headless/ScriptHost.h"

namespace nestora {

namespace {
constexpr int32_t W = 9;
constexpr double CELL = 70;
}  // namespace

void TapCellCommand::registerCommand() {
    vexel::ScriptExtensions::Command tap{"tap-cell COL ROW", true, nullptr, tapCell};
    vexel::ScriptExtensions::add("tap-cell", tap);
}

std::string TapCellCommand::tapCell(const std::string& arguments, vexel::ScriptHost& host) {
    std::istringstream in(arguments);
    int32_t column = -1, row = -1;
    // The second test refuses trailing text: "3 4 " passes, "3 4 x" does not.
    if (!(in >> column >> row) || !(in >> std::ws).eof()) return "the cell is two whole numbers, COL ROW";
    std::string error;
    const auto at = cellCentre(column, row, host, error);
    if (!at) return error;
    host.pointerDown(*at);
    host.pointerUp(*at);
    return {};
}

std::optional<vexel::Point> TapCellCommand::cellCentre(int32_t column, int32_t row, vexel::ScriptHost& host,
                                                       std::string& error) {
    if (column < 0 || column >= W || row < 0 || row >= W) {
        error = "the cell is off the 9 x 9 window";
        return std::nullopt;
    }
    auto field = Field::instance();
    if (!field || !field->container()) {
        error = "no field is up";
        return std::nullopt;
    }
    // The container counts rows from the field's top, hence the added first visible row: column 2,
    // row 3 with a begin row of 10 gives x = 2.5 * 70 = 175 and y = 13 * 70 + 35 = 945.
    const vexel::Point centre = field->container()->localToGlobal(
        {(column + 0.5) * CELL, (field->currentBeginRow() + row) * CELL + CELL / 2});
    return host.stageToWindow(centre);
}

}  // namespace nestora
