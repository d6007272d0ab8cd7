/*
 * Finds a named object on the game's stage and then taps something inside it, logs its texts or
 * logs its bounds, on request of a headless script. Registration hands the handlers to the script
 * extensions; each handler parses its own argument string, resolves the part through findPart and
 * returns an empty string on success or a message on failure. The two log commands share the
 * one-argument parsing of onlyPart, while the tap parses two names itself and sends pointer events
 * through the script host. Measured results go to the log, never into the returned string.
 */
#include "game/mobile/PartCommands.h"

#include <sstream>

#include <nlohmann/json.hpp>

#include "game/mobile/Config.h"
#include "game/utils/Log.h"
#include "vexel/app/EngineScriptHost.h"
#include "vexel/display/DisplayGroup.h"
#include "vexel/display/TextLabel.h"
#include "vexel/headless/ScriptExtensions.h"
#include "vexel/headless/ScriptHost.h"

namespace nestora {

namespace {

// Zero alpha hides a node as much as the visible flag does. Ancestors are not looked at here;
// collectTexts covers those inside the part by not descending into a hidden node.
bool shown(const vexel::DisplayNode& node) {
    return node.visible() && node.alpha() > 0;
}

// Whether every object from the stage down to `node` takes touches.
bool touchableChain(const vexel::DisplayNode& node) {
    for (const vexel::DisplayNode* at = &node; at; at = at->parent())
        if (!at->touchable()) return false;
    return true;
}

// Null comes with `error` filled, so a caller can hand that text straight back to the script. The
// stage test comes first because the search dereferences the stage pointer.
vexel::DisplayNode* findPart(const std::string& name, std::string& error) {
    if (!Config::vexelStage) {
        error = "the game's stage is not up yet";
        return nullptr;
    }
    vexel::DisplayNode* found = vexel::findShownNode(*Config::vexelStage, name, false);
    if (!found) error = "no visible object named \"" + name + "\"";
    return found;
}

// The object named by a command's one argument, PART; null with the error otherwise.
vexel::DisplayNode* onlyPart(const std::string& arguments, const std::string& command, std::string& partName,
                             std::string& error) {
    std::istringstream in(arguments);
    // The second test refuses trailing words: after skipping blanks the input has to be at its
    // end, so "panel " passes and "panel other" does not.
    if (!(in >> partName) || !(in >> std::ws).eof()) {
        error = command + " takes one PART";
        return nullptr;
    }
    return findPart(partName, error);
}

// The name a label is known by: its own, else its nearest named holder's (the part).
std::string labelName(const vexel::DisplayNode& label) {
    for (const vexel::DisplayNode* at = &label; at; at = at->parent())
        if (!at->name().empty()) return at->name();
    return "";
}

// Walks depth first, and returning at a hidden node drops its whole subtree. A node is tested as
// label and as group independently, so a label that is also a group still has its children
// visited.
void collectTexts(const vexel::DisplayNode& node, nlohmann::ordered_json& out) {
    if (!shown(node)) return;
    if (const auto* label = dynamic_cast<const vexel::TextLabel*>(&node)) {
        const std::string base = labelName(*label);
        std::string key = base;
        // The first label of a name keeps it bare and counting starts at 2: three labels under
        // "score" become "score", "score#2" and "score#3".
        for (int n = 2; out.contains(key); ++n) key = base + "#" + std::to_string(n);
        out[key] = label->text();
    }
    if (const auto* group = dynamic_cast<const vexel::DisplayGroup*>(&node))
        for (const auto& child : group->children()) collectTexts(*child, out);
}

}  // namespace

void PartCommands::registerCommands() {
    // tapIn needs the script host, so it goes into the entry's fourth field and the third stays
    // null; the other two handlers take only the arguments.
    vexel::ScriptExtensions::add("tap-in", {"tap-in PART NAME", true, nullptr, tapIn});
    vexel::ScriptExtensions::add("log-texts", {"log-texts PART", true, logTexts});
    vexel::ScriptExtensions::add("log-bounds", {"log-bounds PART", true, logBounds});
}

std::string PartCommands::tapIn(const std::string& arguments, vexel::ScriptHost& host) {
    std::istringstream in(arguments);
    std::string partName, name;
    if (!(in >> partName >> name) || !(in >> std::ws).eof()) return "tap-in takes PART and NAME";
    std::string error;
    vexel::DisplayNode* holder = findPart(partName, error);
    if (!holder) return error;
    vexel::DisplayNode* target = nullptr;
    // If the holder or an ancestor refuses touches, no search is made and the message below is
    // returned. The search begins at the children, so PART itself is not the target even when NAME
    // equals its name.
    if (auto* group = dynamic_cast<vexel::DisplayGroup*>(holder); group && touchableChain(*holder)) {
        for (const auto& child : group->children())
            if ((target = vexel::findShownNode(*child, name, true))) break;
    }
    if (!target) return "no visible touchable object named \"" + name + "\" in \"" + partName + "\"";
    // The bounds are taken in stage coordinates, but the pointer calls take window points, hence
    // the conversion. A target at x 100 with width 40 is pressed at stage x 120.
    const vexel::Rect r = target->getBounds(Config::vexelStage.get());
    const vexel::Point centre = host.stageToWindow({r.x + r.width / 2, r.y + r.height / 2});
    host.pointerDown(centre);
    host.pointerUp(centre);
    return {};
}

std::string PartCommands::logTexts(const std::string& arguments) {
    std::string partName, error;
    vexel::DisplayNode* holder = onlyPart(arguments, "log-texts", partName, error);
    if (!holder) return error;
    // Made an object explicitly so that a part without labels is logged as {} and not as null.
    nlohmann::ordered_json texts = nlohmann::ordered_json::object();
    collectTexts(*holder, texts);
    // The replace handler substitutes invalid UTF-8 in a label's text; the default handler would
    // throw out of the command.
    Log::add("[texts] " + texts.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    return {};
}

std::string PartCommands::logBounds(const std::string& arguments) {
    std::string partName, error;
    vexel::DisplayNode* holder = onlyPart(arguments, "log-bounds", partName, error);
    if (!holder) return error;
    const vexel::Rect r = holder->getBounds(Config::vexelStage.get());
    const nlohmann::ordered_json box{{"x", r.x}, {"y", r.y}, {"width", r.width}, {"height", r.height}};
    Log::add("[bounds] " + partName + " " + box.dump());
    return {};
}

}  // namespace nestora
