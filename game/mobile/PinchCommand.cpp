/*
 * Plays a two-finger pinch into the script host as finger events spread over frames. The arguments
 * are checked completely before the first finger goes down, so a refused command leaves no finger
 * on the screen.
 */
#include "game/mobile/PinchCommand.h"

#include <cmath>
#include <sstream>

#include "vexel/headless/ScriptExtensions.h"
#include "vexel/headless/ScriptHost.h"

namespace nestora {

namespace {
// Half the starting distance: each finger starts 50 to its side of the centre, 100 apart.
constexpr double kHalfGap = 50;
constexpr int kSteps = 8;
}  // namespace

void PinchCommand::registerCommand() {
    vexel::ScriptExtensions::add("pinch", {"pinch X Y RATIO", true, nullptr, pinch});
}

std::string PinchCommand::pinch(const std::string& arguments, vexel::ScriptHost& host) {
    std::istringstream in(arguments);
    double x = 0, y = 0, ratio = 0;
    if (!(in >> x >> y >> ratio) || !(in >> std::ws).eof()) return "the pinch is X Y RATIO, three numbers";
    // Infinities and NaN are refused first, as a NaN would pass the range comparisons.
    if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > 1e5 || std::fabs(y) > 1e5)
        return "the centre is off any window";
    if (!std::isfinite(ratio) || ratio < 0.1 || ratio > 10) return "the ratio lies in 0.1..10";
    using Step = vexel::ScriptHost::FingerStep;
    host.finger(0, Step::Down, {x - kHalfGap, y});
    host.finger(1, Step::Down, {x + kHalfGap, y});
    double half = kHalfGap;
    for (int i = 1; i <= kSteps; ++i) {
        // Linear from the start, not compounded: for RATIO 2 the half gap is 56.25 after step 1,
        // 75 after step 4 and 100 after step 8. `ratio` is a double, so the division by kSteps
        // keeps its fraction.
        half = kHalfGap * (1 + (ratio - 1) * i / kSteps);
        // One frame passes before each pair of moves, so the steps are not all delivered within a
        // single frame.
        host.advanceFrames(1);
        // The first finger leads: the map reads a pinch from the first finger's moves.
        host.finger(0, Step::Move, {x - half, y});
        host.finger(1, Step::Move, {x + half, y});
    }
    // The fingers lift where the last step left them, so lifting adds no further movement.
    host.finger(0, Step::Up, {x - half, y});
    host.finger(1, Step::Up, {x + half, y});
    return {};
}

}  // namespace nestora
