/*
 * Matches an effect name against fixed lists and passes it to the ScreenSources hook that supplies
 * its clip; a name outside the lists gives null without asking any hook.
 */
#include "game/gui/fabrics/ReelFactory.h"

#include <algorithm>
#include <iterator>

#include "game/gui/ScreenSources.h"

namespace nestora {

std::shared_ptr<vexel::DisplayNode> ReelFactory::get(const std::string& name) {
    static const char* blocks[] = {"BLOCK_YELLOW_DESTROY", "BLOCK_RED_DESTROY",  "BLOCK_BLUE_DESTROY",
                                   "BLOCK_GREEN_DESTROY",  "BLOCK_GREY_DESTROY", "BLOCK_PINK_DESTROY"};
    static const char* species[] = {"FLAMINGO", "OWL", "PELIKAN", "PINGUIN", "STRAUS", "PAVLIN"};
    auto& src = ScreenSources::get();
    if (std::any_of(std::begin(blocks), std::end(blocks), [&](const char* b) { return name == b; }))
        return ScreenSources::ask(src.getBlockAllColorDestroy, name);
    // Two heads times six species accept twelve names, such as "BIRD_SMALL_RUN_" + "OWL"; the hook
    // gets the full name, head included.
    for (const char* head : {"BIRD_SMALL_RUN_", "BIRD_SMALL_FREE_"})
        for (const char* kind : species)
            if (name == std::string(head) + kind) return ScreenSources::ask(src.getBird, name);
    // This hook takes no name, so it is called directly, and an unset one gives null.
    if (name == "NEW_BLOCK_SUGAR_DESTROY") return src.getSugarDestroy ? src.getSugarDestroy() : nullptr;
    return nullptr;
}

}  // namespace nestora
