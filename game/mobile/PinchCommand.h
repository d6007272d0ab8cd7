#pragma once
// The headless command `pinch X Y RATIO`: a two-finger pinch through the real touch path.

#include <string>

namespace vexel {
class ScriptHost;
}

namespace nestora {

/// Two fingers 100 window points apart about X, Y move apart (RATIO above 1) or together
/// (below 1) until their distance is RATIO times the first, in eight steps a frame apart, then
/// lift. RATIO lies in 0.1..10.
class PinchCommand final {
public:
    PinchCommand() = delete;
    static void registerCommand();
    static std::string pinch(const std::string& arguments, vexel::ScriptHost& host);
};

}  // namespace nestora
