/*
 * Looks a bird's layout up in ScreenSources and substitutes a blank one, so the caller gets a
 * usable pointer either way.
 */
#include "game/gui/game/BirdLayout.h"

#include "game/gui/ScreenSources.h"
#include "game/utils/Log.h"

namespace nestora {

std::shared_ptr<const nlohmann::json> birdLayout(const std::string& key) {
    if (auto layout = ScreenSources::object(key)) return layout;
    Log::add("[birds] no layout " + key);
    // Built at the first miss, then shared by later ones.
    static const auto empty = std::make_shared<const nlohmann::json>(
        nlohmann::json{{"info", {{"totalF", 1}}}, {"data", {{"1", nlohmann::json::array()}}}});
    return empty;
}

}  // namespace nestora
