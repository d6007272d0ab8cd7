#pragma once
// The nursery's layouts whose data key differs from their dialog key.

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "game/gui/ScreenSources.h"
#include "game/mobile/Config.h"

namespace nestora {

/// The layout data of `name` for the orientation ("_V" portrait, "_H" landscape), or null.
inline std::shared_ptr<const nlohmann::json> orientedLayout(const std::string& name) {
    return ScreenSources::object(name + (Config::isPortrait ? "_V" : "_H"));
}

}  // namespace nestora
