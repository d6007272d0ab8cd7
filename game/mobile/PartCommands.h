#pragma once
// The headless commands that reach inside one object of the screen: `tap-in`, `log-texts` and
// `log-bounds`.

#include <string>

namespace vexel {
class ScriptHost;
}

namespace nestora {

/// `tap-in PART NAME`: inside the first visible object called PART (drawing order), the first
/// visible touchable object called NAME below it is pressed and released at its centre through
/// the window's pointer path. `log-texts PART`: one line "[texts] " + a JSON object of every
/// visible text label in PART's subtree (PART included), keyed by its part's name ("#2", "#3"
/// appended to a repeated name), valued by the text it shows. `log-bounds PART`: one line
/// "[bounds] PART " + a JSON object {x, y, width, height} of PART's subtree in stage coordinates.
class PartCommands final {
public:
    PartCommands() = delete;
    static void registerCommands();
    static std::string tapIn(const std::string& arguments, vexel::ScriptHost& host);
    static std::string logTexts(const std::string& arguments);
    static std::string logBounds(const std::string& arguments);
};

}  // namespace nestora
