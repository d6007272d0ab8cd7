#pragma once
// Compiles the compact source form of a frame-clip layout into the frame-by-frame form
// the layout player reads.
//
// Source form (one JSON object per file):
//   "layout"   key of the layout, e.g. "MENU_TIPS"
//   "frames"   number of frames (at least 1)
//   "states"   optional object: label -> frame
//   "variants" optional list of "V" (portrait) and/or "H" (landscape): one output per
//              variant, named key + "_V" / "_H"; without it one output under the bare key
//   "parts"    list, front to back; each part:
//      "name"    part name (upper case; "TEXT_" names become labels)
//      "keys"    key frames {"f", "x", "y", "xs", "ys", "a", "r", "ease"}; a missing value
//                repeats the previous key's; "ease" shapes the motion into that key:
//                "linear" (default), "in", "out", "inOut", "outBack", "step"
//      "from", "until"  optional: first and last frame that list the part
//                (default: first key frame .. last frame)
//      "copies", "step" optional: n copies named name + "__1".."__n", copy i moved by
//                (i - 1) * step [dx, dy]
//      "box"     optional [w, h]: a label's natural box, written as WIDTH/HEIGHT after scale
//      "V", "H"  optional per-variant changes {"dx", "dy", "skip"}
//      "again"   true: a second declaration of a part already listed (the later entry of a
//                frame wins in the player)

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace nestora::content {

/// One played layout made from a source.
struct CompiledLayout {
    std::string name;             ///< asset name: the key, plus "_V" or "_H" for variants
    nlohmann::ordered_json json;  ///< {"info":..., "data":...}
};

/// The layouts of one source, or the reasons it could not be compiled.
struct LayoutCompileResult {
    std::vector<CompiledLayout> layouts;
    std::vector<std::string> errors;
};

/// Turns layout sources into played layouts.
class LayoutCompiler {
public:
    /// Compiles one source; `origin` names it in messages when it has no usable "layout".
    static LayoutCompileResult compile(const nlohmann::json& source, const std::string& origin);

    /// The compact text of a played layout, as written to the asset tree.
    static std::string serialize(const nlohmann::ordered_json& layout);
};

}  // namespace nestora::content
