// The layout validator on whatever JSON a content pack carries.

#include <string>
#include <string_view>

#include "fuzz/entries/FuzzEntries.h"
#include "fuzz/entries/FuzzSupport.h"
#include "tools/layout-compiler/LayoutValidator.h"

namespace nestora::fuzz {

int fuzzLayout(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const nlohmann::json layout = nlohmann::json::parse(input, nullptr, false);
    if (layout.is_discarded()) return 0;
    const std::string name = "fuzzed_layout";
    const auto problems = content::LayoutValidator::validate(layout, name);
    for (const auto& problem : problems)
        check(problem.rfind(name, 0) == 0,
              "a layout message does not start with the layout name: " + problem);
    // The same document must give the same verdict twice (the validator keeps no state).
    check(content::LayoutValidator::validate(layout, name) == problems,
          "the layout verdict changed on a second run");
    // Part names in the frames: the asset a part shows is the name up to its copy number.
    const auto frames = layout.is_object() ? layout.find("data") : layout.end();
    if (frames == layout.end() || !frames->is_object()) return 0;
    for (const auto& frame : *frames) {
        if (!frame.is_array()) continue;
        for (const auto& entry : frame) {
            if (!entry.is_object()) continue;
            for (const auto& [part, unused] : entry.items()) {
                (void)unused;
                if (!content::LayoutValidator::isPartName(part)) continue;
                const std::string asset = content::LayoutValidator::assetName(part);
                check(!asset.empty() && part.rfind(asset, 0) == 0,
                      "the asset of a part is not its name's start: " + part);
                check(asset.find("__") == std::string::npos,
                      "the asset of a part keeps its copy number: " + part);
            }
        }
    }
    return 0;
}

}  // namespace nestora::fuzz
